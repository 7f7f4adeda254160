// Document tool in Chromium: two generated 200-page text PDFs dropped on the tool one after the
// other (a side that is opening keeps both drop zones waiting), from the first drop
// to the first highlights on screen, split into loading (opening + extraction, per side),
// engine, and drawing; then the longest interface-thread task after the pages first show, and
// the number of pages built while scrolling through the whole comparison.
// Usage (from the repository root, after "npm run build"): node bench/document/browser/run.mjs [rounds]
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { openPage, startHarness } from '../../../tests/browser/harness.mjs';
import { makePdfs } from './make-pdfs.mjs';
import { watchLongTasks } from '../../long-tasks.mjs';

const rounds = Number(process.argv[2] ?? 3);
const folder = resolve('bench/results/document');
const paths = existsSync(join(folder, 'long_v2.pdf'))
  ? [join(folder, 'long_v1.pdf'), join(folder, 'long_v2.pdf')]
  : (await makePdfs(folder)).paths;

/** Resolves with the time a highlight and a drawn page are both on screen. */
function firstHighlights() {
  return new Promise((done) => {
    const check = () => {
      const mark = document.querySelector('.jx-scroller[data-side="modified"] .jx-mark');
      const drawn = document.querySelector(
        '.jx-scroller[data-side="modified"] [data-drawn="true"]',
      );
      if (mark && drawn) requestAnimationFrame(() => done(performance.now()));
      else requestAnimationFrame(check);
    };
    check();
  });
}

/** Scrolls the modified column from top to bottom a screen at a time, counting built pages. */
async function scrollThrough() {
  const scroller = document.querySelector('.jx-scroller[data-side="modified"]');
  const other = document.querySelector('.jx-scroller[data-side="original"]');
  const pageHeight = scroller.querySelector('.jx-pdf-page').getBoundingClientRect().height;
  // Pages meeting a band of three view heights, plus one cut at each end.
  const bandLimit = Math.ceil((3 * scroller.clientHeight) / (pageHeight + 14)) + 2;
  let most = 0;
  let steps = 0;
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  for (let top = 0; top < scroller.scrollHeight; top += scroller.clientHeight) {
    scroller.scrollTop = top;
    await frame();
    await frame();
    const built = Math.max(
      scroller.querySelectorAll('.jx-pdf-page').length,
      other.querySelectorAll('.jx-pdf-page').length,
    );
    most = Math.max(most, built);
    steps++;
  }
  return { most, bandLimit, steps };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const longest = (tasks, from, to) =>
  Math.max(0, ...tasks.filter((t) => t.start >= from && t.start <= to).map((t) => t.duration));

const harness = await startHarness();
const runs = [];
try {
  for (let round = 0; round < rounds; round++) {
    const session = await openPage(harness);
    await session.context.addInitScript(watchLongTasks);
    await session.load('/pdf/');
    const { page } = session;
    const t0 = await page.evaluate(() => performance.now());
    // One side loads at a time (both drop zones wait while a side opens).
    await page.locator('[data-side="original"] input[type=file]').setInputFiles(paths[0]);
    await page
      .getByTestId('preview-original')
      .getByText('drop another')
      .waitFor({ timeout: 120000 });
    await page.locator('[data-side="modified"] input[type=file]').setInputFiles(paths[1]);
    await page.locator('.jx-document-tool[data-stage="preview"]').waitFor({ timeout: 120000 });
    const shown = page.evaluate(firstHighlights);
    await page.getByRole('button', { name: 'Compare', exact: true }).click();
    const t1 = await shown;
    const timing = await page.evaluate(() => {
      const measure = (name) => performance.getEntriesByName(name).at(-1);
      const load = ['original', 'modified'].map((s) => measure(`jx-doc:load:${s}`));
      const engine = measure('jx-doc:engine');
      const result = performance.getEntriesByName('jx-doc:result').at(-1);
      const opened = performance.getEntriesByName('jx-doc:opened');
      return {
        loadEnd: Math.max(...load.map((m) => m.startTime + m.duration)),
        betweenLoads: load[1].startTime - (load[0].startTime + load[0].duration),
        load: load.map((m) => m.duration),
        opening: opened.map((m) => m.duration),
        engine: engine.duration,
        engineStart: engine.startTime,
        result: result.startTime,
      };
    });
    const changes = await page.locator('.jx-changes-panel .jx-change').count();
    // Interface thread from the first highlights through scrolling every page.
    const scroll = await page.evaluate(scrollThrough);
    const t2 = await page.evaluate(() => performance.now());
    const tasks = await page.evaluate(() => window.__longTasks);
    runs.push({
      total: t1 - t0,
      loading: timing.loadEnd - t0,
      load: timing.load,
      betweenLoads: timing.betweenLoads,
      opening: timing.opening,
      waitToEngine: timing.engineStart - timing.loadEnd,
      engine: timing.engine,
      drawing: t1 - timing.result,
      longTaskAfterShown: longest(tasks, t1, t2),
      changes,
      ...scroll,
    });
    await session.context.close();
  }
} finally {
  await harness.close();
}

const ms = (v) => `${Math.round(v)} ms`;
for (const [i, r] of runs.entries()) {
  console.log(
    `run ${i + 1}: drop to highlights ${ms(r.total)} (loading both ${ms(r.loading)}` +
      ` [${r.load.map(ms).join(', ')}], to Compare ${ms(r.waitToEngine)}, engine ${ms(r.engine)},` +
      ` drawing ${ms(r.drawing)}); longest task after shown ${ms(r.longTaskAfterShown)};` +
      ` ${r.changes} changes; most pages built ${r.most} (band limit ${r.bandLimit}, ${r.steps} screens)`,
  );
}
console.log(
  `median: drop to highlights ${ms(median(runs.map((r) => r.total)))}, engine ${ms(
    median(runs.map((r) => r.engine)),
  )}, drawing ${ms(median(runs.map((r) => r.drawing)))}, longest task ${ms(
    Math.max(...runs.map((r) => r.longTaskAfterShown)),
  )}`,
);
