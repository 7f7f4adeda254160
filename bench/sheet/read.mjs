// Reading phase only: from handing both CSV files to the drop zones to both names shown on their
// drop zones with the input grids drawn, and the longest page task in between. One view build per
// process (JX_VIEW_DIR); interleave builds by calling this in turn.
// Usage: JX_VIEW_DIR=<view> node bench/sheet/read.mjs [runs] [--profile out.cpuprofile]
import { copyFileSync, existsSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { openPage, SITE, startHarness } from '../../tests/browser/harness.mjs';
import { makeTables } from './make-tables.mjs';
import { watchLongTasks } from '../long-tasks.mjs';
import { cpuSince, rendererCpu } from './renderer-cpu.mjs';

const runs = Number(process.argv[2] ?? 5);
const profileAt = process.argv.indexOf('--profile');
const profileOut = profileAt > 0 ? process.argv[profileAt + 1] : null;
const folder = resolve('bench/results/sheet');
const pair = existsSync(join(folder, 'table_b.csv'))
  ? [join(folder, 'table_a.csv'), join(folder, 'table_b.csv')]
  : (await makeTables(folder)).csv;
const DATA = 'bench-sheet-read';

async function run(harness, profile) {
  const session = await openPage(harness);
  await session.context.addInitScript(watchLongTasks);
  await session.load('/csv/');
  const { page } = session;
  if (process.env.JX_TASKS) {
    page.on('console', (m) => m.text().startsWith('csvworker') && console.log(m.text()));
    page.on('worker', (w) =>
      w.on('console', (m) => m.text().startsWith('csvworker') && console.log(m.text())),
    );
  }
  const names = pair.map((f) => basename(f));
  await page.evaluate(
    async ([dir, list]) => {
      window.__benchFiles = await Promise.all(
        list.map(async (name) => new File([await (await fetch(`/${dir}/${name}`)).blob()], name)),
      );
    },
    [DATA, names],
  );
  let cdp = null;
  if (profile) {
    cdp = await session.context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  const cpu0 = rendererCpu();
  const t0 = await page.evaluate(() => {
    const t = performance.now();
    for (const [i, side] of ['original', 'modified'].entries()) {
      const input = document.querySelector(`[data-side="${side}"] input[type=file]`);
      const transfer = new DataTransfer();
      transfer.items.add(window.__benchFiles[i]);
      input.files = transfer.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
    }
    return t;
  });
  // Both names on their drop zones and both grids holding every row.
  const t1 = await page.evaluate(
    ([a, b]) =>
      new Promise((done) => {
        const ready = (side, name) =>
          document
            .querySelector(`[data-side="${side}"] .jx-drop-zone`)
            ?.textContent.includes(name) &&
          Number(document.querySelector(`[data-side="${side}"] .jx-grid`)?.dataset.rows) > 1000;
        const check = () =>
          ready('original', a) && ready('modified', b)
            ? requestAnimationFrame(() => done(performance.now()))
            : requestAnimationFrame(check);
        check();
      }),
    names,
  );
  const cpu = cpuSince(cpu0);
  if (cdp) {
    const { profile: cpu } = await cdp.send('Profiler.stop');
    writeFileSync(profile, JSON.stringify(cpu));
  }
  const tasks = await page.evaluate(() => window.__longTasks);
  const long = tasks.filter((t) => t.start >= t0 && t.start <= t1);
  if (process.env.JX_TASKS)
    console.log(long.map((t) => `${Math.round(t.start - t0)}+${Math.round(t.duration)}`).join(' '));
  await session.context.close();
  return { ms: t1 - t0, cpu, longest: Math.max(0, ...long.map((t) => t.duration)) };
}

mkdirSync(join(SITE, DATA), { recursive: true });
for (const f of pair) copyFileSync(f, join(SITE, DATA, basename(f)));
const harness = await startHarness();
const results = [];
try {
  await run(harness, null); // warm-up
  for (let k = 0; k < runs; k++) results.push(await run(harness, k === 0 ? profileOut : null));
} finally {
  await harness.close();
  rmSync(join(SITE, DATA), { recursive: true, force: true });
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(
  JSON.stringify({
    view: SITE,
    median: Math.round(median(results.map((r) => r.ms))),
    runs: results.map((r) => Math.round(r.ms)),
    cpu: results.map((r) => r.cpu),
    longest: Math.round(Math.max(...results.map((r) => r.longest))),
  }),
);
