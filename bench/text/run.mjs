// Text tool benchmark: two texts of 50,000 lines (about 1 % changed) pasted into the text tool
// in Chromium; the time from pressing "Compare" until the status bar shows the counts, with
// the tuning options off and with all of them on. Beside it, in the same run, the tools a user
// would otherwise reach for: `git diff --no-index` and GNU `diff`, as whole processes.
// Usage (from the repository root, after `npm run build`):  node bench/text/run.mjs [RUNS]
// Environment: JX_VIEW_DIR (default build/view), JX_CHROMIUM (default /usr/bin/chromium).
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const out = join(root, 'bench/results/text');
const runs = Number(process.argv[2] ?? 5);
const TIME_PATTERN = '\\d+:\\d\\d';

const originalFile = join(out, 'original.txt');
const modifiedFile = join(out, 'modified.txt');
if (!existsSync(originalFile)) {
  spawnSync('node', [join(root, 'bench/text/generate.mjs'), out], { stdio: 'inherit' });
}
const texts = [readFileSync(originalFile, 'utf8'), readFileSync(modifiedFile, 'utf8')];

// The view is served from a copy, so that a build started meanwhile cannot change it mid-run.
const view = join(out, 'view');
rmSync(view, { recursive: true, force: true });
cpSync(resolve(root, process.env.JX_VIEW_DIR ?? 'build/view'), view, { recursive: true });
process.env.JX_VIEW_DIR = view;
const { openPage, startHarness } = await import('../../tests/browser/harness.mjs');

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

/** Wall time of a whole process, its output read and thrown away. */
function timeProcess(command, args) {
  const start = process.hrtime.bigint();
  const result = spawnSync(command, args, { maxBuffer: 1 << 30, encoding: 'buffer' });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (result.error) throw result.error;
  return { ms, bytes: result.stdout.length, lines: result.stdout.toString().split('\n').length };
}

/** Pastes a text into the n-th input editor (select all, then paste from the clipboard). */
async function paste(page, n, text) {
  await page.locator('.monaco-editor').nth(n).locator('.view-lines').click();
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Control+V');
}

/**
 * Arms the clock in the page: it starts with the click event on "Compare" and stops when the
 * status bar counts at least `min` changes and the next frame is drawn.
 */
const armClock = (min) => {
  const read = () => document.querySelector('.jx-status-bar .jx-summary')?.textContent ?? '';
  const compare = [...document.querySelectorAll('button')].find(
    (b) => b.textContent.trim() === 'Compare',
  );
  window.__jxShown = new Promise((done) => {
    let start = 0;
    const poll = () => {
      const text = read().replace(/\s+/g, ' ').trim();
      const changes = Number(/(\d+) changes?/.exec(text)?.[1] ?? 0);
      if (changes >= min)
        requestAnimationFrame(() => done({ ms: performance.now() - start, text }));
      else setTimeout(poll, 4);
    };
    compare.addEventListener(
      'click',
      () => {
        start = performance.now();
        poll();
      },
      { capture: true, once: true },
    );
  });
};

/** Presses "Compare" as a user does and returns the clock's reading. */
async function timeCompare(page) {
  await page.evaluate(armClock, 100);
  await page.getByRole('button', { name: 'Compare', exact: true }).click();
  return page.evaluate(() => window.__jxShown);
}

async function setAllTuning(page) {
  await page.getByRole('button', { name: 'Comparison options' }).click();
  await page.locator('input[name="ignore-case"]').check();
  await page.locator('input[name="ignore-quote-style"]').check();
  await page.locator('input[name="ignore-pattern"]').fill(TIME_PATTERN);
  await page.locator('input[name="highlight-level"][value="words"]').check();
  await page.getByRole('button', { name: 'Comparison options' }).click();
}

async function showUnchanged(page) {
  await page.getByLabel('Hide unchanged regions').uncheck();
}

/**
 * The measured cases. All but "cold" first compare two one-line texts, set their options (which
 * exist in the view stage only) and go back with "Edit", so the editor's code has run once.
 */
const MODES = {
  cold: { label: 'tuning off, first comparison of the page' },
  off: { label: 'tuning off', prepare: async () => {} },
  on: { label: 'all tuning options on', prepare: setAllTuning },
  unfolded: { label: 'tuning off, unchanged regions shown', prepare: showUnchanged },
};

async function oneRun(harness, mode) {
  const session = await openPage(harness);
  const { page, context } = session;
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: harness.url });
  await session.load('/');
  await page.locator('.monaco-editor').nth(1).waitFor();
  const { prepare } = MODES[mode];
  if (prepare) {
    await paste(page, 0, 'a');
    await paste(page, 1, 'b');
    await page.getByRole('button', { name: 'Compare', exact: true }).click();
    await page
      .locator('.jx-status-bar')
      .getByText(/1 change\b/)
      .waitFor();
    await prepare(page);
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await page.locator('.monaco-editor').nth(1).waitFor();
  }
  await paste(page, 0, texts[0]);
  await paste(page, 1, texts[1]);
  await page.getByRole('button', { name: 'Compare', exact: true }).isEnabled();
  await page.waitForTimeout(1000);
  const shown = await timeCompare(page);
  await page.waitForTimeout(2000);
  const settled = (await page.locator('.jx-status-bar .jx-summary').textContent())
    .replace(/\s+/g, ' ')
    .trim();
  await context.close();
  return { ...shown, settled, problems: session.problems };
}

const harness = await startHarness();
const modes = (process.env.MODES ?? Object.keys(MODES).join(',')).split(',');
const figures = Object.fromEntries(modes.map((m) => [m, []]));
const seen = Object.fromEntries(modes.map((m) => [m, new Set()]));
const notes = new Set();
try {
  // Modes take turns, so that a change in the machine's load touches all of them alike.
  for (let i = 0; i <= runs; i++) {
    for (const mode of modes) {
      const label = i === 0 ? 'warm-up' : `run ${i}`;
      let r;
      try {
        r = await oneRun(harness, mode);
      } catch (error) {
        // A shared machine can stall a page load; such a run is noted and not counted.
        notes.add(`${MODES[mode].label}, ${label}: failed (${error.message.split('\n')[0]})`);
        continue;
      }
      console.log(`${label}, ${MODES[mode].label}: ${r.ms.toFixed(0)} ms  "${r.text}"`);
      if (r.text !== r.settled)
        notes.add(`${MODES[mode].label}, ${label}: counts moved to "${r.settled}"`);
      for (const p of r.problems) notes.add(`${MODES[mode].label}: ${p.split('\n')[0]}`);
      seen[mode].add(r.settled);
      if (i > 0) figures[mode].push(r.ms);
    }
  }
} finally {
  await harness.close();
}

const tools = {
  'git diff --no-index': ['git', ['diff', '--no-index', '--no-color', originalFile, modifiedFile]],
  'GNU diff -u': ['diff', ['-u', originalFile, modifiedFile]],
  'GNU diff -u -i (ignore case)': ['diff', ['-u', '-i', originalFile, modifiedFile]],
};
const toolFigures = {};
for (const [name, [cmd, args]] of Object.entries(tools)) {
  timeProcess(cmd, args);
  const times = [];
  let last;
  for (let i = 0; i < Math.max(runs, 5); i++) times.push((last = timeProcess(cmd, args)).ms);
  toolFigures[name] = {
    median: median(times),
    min: Math.min(...times),
    max: Math.max(...times),
    lines: last.lines,
  };
}

const summary = {
  date: new Date().toISOString(),
  machine: `${cpus().length} × ${cpus()[0]?.model}, load ${loadavg()
    .map((l) => l.toFixed(2))
    .join(' ')}`,
  input: `${texts[0].split('\n').length - 1} / ${texts[1].split('\n').length - 1} lines, ${texts[0].length} / ${texts[1].length} characters`,
  textTool: Object.fromEntries(
    Object.entries(figures).map(([mode, xs]) => [
      MODES[mode].label,
      { median: median(xs), min: Math.min(...xs), max: Math.max(...xs), counts: [...seen[mode]] },
    ]),
  ),
  tools: toolFigures,
  notes: [...notes],
};
writeFileSync(join(out, 'summary.json'), JSON.stringify(summary, null, 2));
console.log(JSON.stringify(summary, null, 2));
