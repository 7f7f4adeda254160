// Sheet tool in Chromium: two tables of 100,000 rows × 20 columns (~1 % of rows changed), from
// handing both files to the page to the coloured table on screen, as CSV on "/csv/" and as .xlsx
// on "/excel/". Records the longest interface-thread task ('longtask') while the worker aligns
// and the page's peak memory (resident size of Chromium's renderer processes, sampled every 50 ms)
// and CPU time (renderer processes, from /proc).
// Usage (from the repository root, after "npm run build"): node bench/sheet/run.mjs [rounds] [csv|xlsx|csv,xlsx]
import { copyFileSync, existsSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { openPage, SITE, startHarness } from '../../tests/browser/harness.mjs';
import { makeTables } from './make-tables.mjs';
import { watchLongTasks } from '../long-tasks.mjs';
import { cpuSince, rendererCpu } from './renderer-cpu.mjs';
import { rendererMemorySampler } from './renderer-memory.mjs';

const rounds = Number(process.argv[2] ?? 3);
// Which inputs to run: "csv", "xlsx" or both (the default).
const kinds = (process.argv[3] ?? 'csv,xlsx').split(',');
const folder = resolve('bench/results/sheet');
const files = existsSync(join(folder, 'table_b.xlsx'))
  ? {
      csv: [join(folder, 'table_a.csv'), join(folder, 'table_b.csv')],
      xlsx: [join(folder, 'table_a.xlsx'), join(folder, 'table_b.xlsx')],
    }
  : await makeTables(folder);

/** Resolves once the page shows the table after two painted frames. */
function tableShown() {
  return new Promise((done) => {
    const check = () => {
      const root = document.querySelector('.jx-sheet-tool');
      const table = document.querySelector('[data-testid="diff-table"] tr[data-row]');
      if (root?.dataset.stage === 'view' && root.dataset.busy === 'false' && table) {
        requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now())));
      } else requestAnimationFrame(check);
    };
    check();
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const within = (tasks, from, to) => tasks.filter((t) => t.start >= from && t.start <= to);
const longest = (tasks) => Math.max(0, ...tasks.map((t) => t.duration));

async function run(harness, path, pair) {
  const session = await openPage(harness);
  await session.context.addInitScript(watchLongTasks);
  await session.load(path);
  const { page } = session;
  const names = pair.map((f) => basename(f));
  // The files are fetched into the page first, so that handing them over is a drop, not a
  // transfer through the browser's debugging protocol.
  await page.evaluate(
    async ([folder, list]) => {
      window.__benchFiles = await Promise.all(
        list.map(
          async (name) => new File([await (await fetch(`/${folder}/${name}`)).blob()], name),
        ),
      );
    },
    [DATA, names],
  );
  // JX_PROFILE=<file>: a CPU profile of the page from handing over to the table (last run kept).
  const cdp = process.env.JX_PROFILE ? await session.context.newCDPSession(page) : null;
  if (cdp) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  const stop = rendererMemorySampler();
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
  for (const [i, side] of ['original', 'modified'].entries()) {
    await page
      .locator(`[data-side="${side}"] .jx-drop-zone`, { hasText: names[i] })
      .waitFor({ timeout: 120000 });
  }
  const t1 = await page.evaluate(() => performance.now());
  const shown = page.evaluate(tableShown);
  // Pressed in the page as soon as it is enabled, as a person's click: a click through the
  // debugging protocol first waits for its own checks (hundreds of ms under load).
  await page.evaluate(
    () =>
      new Promise((done) => {
        const press = () => {
          const button = [...document.querySelectorAll('button')].find(
            (b) => b.textContent.trim() === 'Compare',
          );
          if (button && !button.disabled) {
            button.click();
            done();
          } else requestAnimationFrame(press);
        };
        press();
      }),
  );
  const t2 = await shown;
  const cpu = cpuSince(cpu0);
  const peakKb = stop();
  if (cdp) {
    const { profile } = await cdp.send('Profiler.stop');
    writeFileSync(process.env.JX_PROFILE, JSON.stringify(profile));
  }
  const tasks = await page.evaluate(() => window.__longTasks);
  if (process.env.JX_TASKS) {
    const at = (t) => `${Math.round(t.start - t0)}+${Math.round(t.duration)}`;
    console.log(
      `long tasks (ms from handing over): ${within(tasks, t0, t2).map(at).join(' ')}; Compare at ${Math.round(t1 - t0)}`,
    );
  }
  const result = {
    total: t2 - t0,
    load: t1 - t0,
    compare: t2 - t1,
    longLoad: longest(within(tasks, t0, t1)),
    longCompare: longest(within(tasks, t1, t2)),
    rows: Number(await page.getByTestId('diff-table').getAttribute('data-shown-rows')),
    status: (await page.locator('.jx-status-bar .jx-summary').textContent()).replace(/\s+/g, ' '),
    peakMb: peakKb / 1024,
    cpu: cpu.total ?? 0,
    pageCpu: cpu.chromium ?? 0,
  };
  await session.context.close();
  return result;
}

const DATA = 'bench-sheet-data';
mkdirSync(join(SITE, DATA), { recursive: true });
for (const f of [...files.csv, ...files.xlsx]) copyFileSync(f, join(SITE, DATA, basename(f)));

const harness = await startHarness();
const results = { csv: [], xlsx: [] };
try {
  for (let round = 0; round < rounds; round++) {
    if (kinds.includes('csv')) results.csv.push(await run(harness, '/csv/', files.csv));
    if (kinds.includes('xlsx')) results.xlsx.push(await run(harness, '/excel/', files.xlsx));
  }
} finally {
  await harness.close();
  rmSync(join(SITE, DATA), { recursive: true, force: true });
}

const ms = (x) => `${x.toFixed(0)} ms`;
for (const [kind, list] of Object.entries(results)) {
  if (list.length === 0) continue;
  const pick = (key) => list.map((r) => r[key]);
  console.log(`${kind}: files handed over → coloured table: median ${ms(median(pick('total')))}`);
  console.log(`  runs: ${pick('total').map(ms).join(', ')}`);
  console.log(
    `  reading both files (median): ${ms(median(pick('load')))}; Compare → table: ${ms(median(pick('compare')))}`,
  );
  console.log(
    `  longest interface task while reading: ${ms(Math.max(...pick('longLoad')))}; while the worker aligns: ${ms(Math.max(...pick('longCompare')))}`,
  );
  console.log(`  peak renderer memory: ${Math.max(...pick('peakMb')).toFixed(0)} MB`);
  console.log(
    `  renderer CPU (median): ${median(pick('cpu')).toFixed(2)} s, of it the page's thread ${median(pick('pageCpu')).toFixed(2)} s`,
  );
  console.log(`  rows shown: ${list[0].rows}; status: ${list[0].status}`);
}
