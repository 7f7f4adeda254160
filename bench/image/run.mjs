// Image tool in Chromium: two generated 4000 × 3000 photos, from pressing Compare to the
// difference image and the area list on screen, and the re-run after a sensitivity change,
// with the longest interface-thread task ('longtask') seen during each.
// Usage (from the repository root, after "npm run build"): node bench/image/run.mjs [rounds]
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { openPage, startHarness } from '../../tests/browser/harness.mjs';
import { makePhotos } from './make-photos.mjs';
import { watchLongTasks } from '../long-tasks.mjs';

const rounds = Number(process.argv[2] ?? 5);
const folder = resolve('bench/results/image');
const files = existsSync(join(folder, 'photo_b.png'))
  ? [join(folder, 'photo_a.png'), join(folder, 'photo_b.png')]
  : makePhotos(folder);

/** Resolves with the time the tool shows its next result (after two frames have painted). */
function nextResult() {
  const root = document.querySelector('.jx-image-tool');
  const before = Number(root.dataset.runs ?? 0);
  return new Promise((done) => {
    const check = () => {
      if (Number(root.dataset.runs) > before && root.dataset.busy === 'false') {
        requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now())));
      } else requestAnimationFrame(check);
    };
    check();
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const longest = (tasks, from, to) =>
  Math.max(0, ...tasks.filter((t) => t.start >= from && t.start <= to).map((t) => t.duration));

const harness = await startHarness();
const compare = [];
const rerun = [];
try {
  for (let round = 0; round < rounds; round++) {
    const session = await openPage(harness);
    await session.context.addInitScript(watchLongTasks);
    await session.load('/image/');
    const { page } = session;
    await page.locator('[data-side="original"] input[type=file]').setInputFiles(files[0]);
    await page.locator('[data-side="modified"] input[type=file]').setInputFiles(files[1]);
    await page.getByTestId('preview-modified').waitFor({ timeout: 60000 });
    await page.getByTestId('preview-original').waitFor({ timeout: 60000 });

    const shown = page.evaluate(nextResult);
    const t0 = await page.evaluate(() => performance.now());
    await page.getByRole('button', { name: 'Compare', exact: true }).click();
    const t1 = await shown;
    const areas = await page.getByTestId('area-box').count();
    compare.push({
      ms: t1 - t0,
      longTask: longest(await page.evaluate(() => window.__longTasks), t0, t1),
      areas,
    });

    await page.getByRole('button', { name: 'Comparison options' }).click();
    const rerunShown = page.evaluate(nextResult);
    const t2 = await page.evaluate(() => performance.now());
    await page.locator('select[name=sensitivity]').selectOption('low');
    const t3 = await rerunShown;
    rerun.push({
      ms: t3 - t2,
      longTask: longest(await page.evaluate(() => window.__longTasks), t2, t3),
    });
    await session.context.close();
  }
} finally {
  await harness.close();
}

const row = (label, list) =>
  `${label}: median ${median(list.map((r) => r.ms)).toFixed(0)} ms ` +
  `(runs ${list.map((r) => r.ms.toFixed(0)).join(', ')}); longest interface task ` +
  `${Math.max(...list.map((r) => r.longTask)).toFixed(0)} ms ` +
  `(per run ${list.map((r) => r.longTask.toFixed(0)).join(', ')})`;
console.log(row('Compare → difference image and areas', compare));
console.log(`  areas shown: ${compare.map((r) => r.areas).join(', ')}`);
console.log(row('Sensitivity change → new result (150 ms wait included)', rerun));
