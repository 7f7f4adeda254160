// Where the time of one Compare goes: a CPU profile of the page's main thread from the press
// of "Compare" until the status bar shows the counts, summed by script and by function.
// Usage (from the repository root, after `npm run build` and one `node bench/text/run.mjs`):
//   node bench/text/profile.mjs [off|on]
import { readFileSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, startHarness } from '../../tests/browser/harness.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const out = join(root, 'bench/results/text');
const tuned = process.argv[2] === 'on';
const texts = ['original.txt', 'modified.txt'].map((f) => readFileSync(join(out, f), 'utf8'));

async function paste(page, n, text) {
  await page.locator('.monaco-editor').nth(n).locator('.view-lines').click();
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Control+V');
}

const harness = await startHarness();
const session = await openPage(harness);
const { page, context } = session;
page.on('pageerror', (e) => console.log('page error:', e.message.split('\n')[0]));
// Times every message to and from the editor's workers, to split main-thread work from the
// diff computation.
await context.addInitScript(() => {
  const log = [];
  Object.defineProperty(window, '__jxWorkerLog', { value: log });
  // Shallow: the method name and the total length of the string arguments.
  const describe = (data) => {
    let method = '';
    let size = 0;
    const walk = (v, depth) => {
      if (typeof v === 'string') {
        size += v.length;
        if (v.startsWith('$') && v.length < 40) method ||= v;
      } else if (v && typeof v === 'object' && depth < 4) {
        for (const k of Object.keys(v).slice(0, 20)) walk(v[k], depth + 1);
      }
    };
    walk(data, 0);
    return { method, size };
  };
  const Base = window.Worker;
  window.Worker = class extends Base {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (e) => {
        const t = performance.now();
        log.push({ t, dir: 'in', ...describe(e.data) });
      });
    }
    postMessage(data, ...rest) {
      log.push({ t: performance.now(), dir: 'out', ...describe(data) });
      return super.postMessage(data, ...rest);
    }
  };
});
await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: harness.url });
await session.load('/');
await page.locator('.monaco-editor').nth(1).waitFor();
if (tuned) {
  await paste(page, 0, 'a');
  await paste(page, 1, 'b');
  await page.getByRole('button', { name: 'Compare', exact: true }).click();
  await page
    .locator('.jx-status-bar')
    .getByText(/1 change\b/)
    .waitFor();
  await page.getByRole('button', { name: 'Comparison options' }).click();
  await page.locator('input[name="ignore-case"]').check();
  await page.locator('input[name="ignore-quote-style"]').check();
  await page.locator('input[name="ignore-pattern"]').fill('\\d+:\\d\\d');
  await page.locator('input[name="highlight-level"][value="words"]').check();
  await page.getByRole('button', { name: 'Comparison options' }).click();
  await page.getByRole('button', { name: 'Edit', exact: true }).click();
  await page.locator('.monaco-editor').nth(1).waitFor();
}
await paste(page, 0, texts[0]);
await paste(page, 1, texts[1]);
await page.waitForTimeout(1500);

const cdp = await context.newCDPSession(page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
await cdp.send('Profiler.start');
const shown = await page.evaluate(
  () =>
    new Promise((done) => {
      const start = performance.now();
      window.__jxStart = start;
      const marks = [];
      const read = () => document.querySelector('.jx-status-bar .jx-summary')?.textContent ?? '';
      [...document.querySelectorAll('button')]
        .find((b) => b.textContent.trim() === 'Compare')
        .click();
      let editorSeen = false;
      const poll = () => {
        if (!editorSeen && document.querySelector('.monaco-diff-editor')) {
          editorSeen = true;
          marks.push(['diff editor in the page', performance.now() - start]);
        }
        const changes = Number(/(\d+) changes?/.exec(read())?.[1] ?? 0);
        if (changes >= 100) {
          marks.push(['counts in the status bar', performance.now() - start]);
          requestAnimationFrame(() => done({ ms: performance.now() - start, marks }));
        } else setTimeout(poll, 4);
      };
      poll();
    }),
);
const { profile } = await cdp.send('Profiler.stop');
console.log(`Compare → counts drawn: ${shown.ms.toFixed(0)} ms`);
for (const [name, ms] of shown.marks) console.log(`  ${name}: ${ms.toFixed(0)} ms`);
const messages = await page.evaluate(() =>
  window.__jxWorkerLog
    .filter(
      (m) =>
        m.t >= window.__jxStart && (m.size > 100000 || m.method.includes('Diff') || m.dir === 'in'),
    )
    .map((m) => ({ ...m, t: m.t - window.__jxStart })),
);
console.log('worker messages after the press (large ones, diff requests and all answers):');
for (const m of messages.slice(0, 40)) {
  console.log(
    `  ${m.t.toFixed(0).padStart(6)} ms  ${m.dir.padEnd(3)} ${m.method || '-'} ${(m.size / 1e6).toFixed(2)} MB`,
  );
}

// Self time per node, from the sample intervals; the profile starts just before the press.
const asked = messages.find((x) => x.method === '$computeDiff')?.t ?? Infinity;
const answered = messages.find((m) => m.dir === 'in' && m.t > asked + 20)?.t ?? 0;
console.log(
  `diff asked of the worker at ${asked.toFixed(0)} ms, answered at ${answered.toFixed(0)} ms`,
);
const self = new Map();
const afterAnswer = new Map();
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
let clock = 0;
for (let i = 0; i < profile.samples.length; i++) {
  const id = profile.samples[i];
  const ms = (profile.timeDeltas[i] ?? 0) / 1000;
  clock += ms;
  self.set(id, (self.get(id) ?? 0) + ms);
  if (clock > answered) afterAnswer.set(id, (afterAnswer.get(id) ?? 0) + ms);
}
const byFunction = new Map();
const byScript = new Map();
for (const [id, ms] of self) {
  const { callFrame } = byId.get(id);
  const script = callFrame.url.split('/').pop() || '(native)';
  const fn = `${callFrame.functionName || '(anonymous)'} ${script}:${callFrame.lineNumber}`;
  byFunction.set(fn, (byFunction.get(fn) ?? 0) + ms);
  byScript.set(script, (byScript.get(script) ?? 0) + ms);
}
const top = (map, n) =>
  [...map]
    .sort((a, b) => b[1] - a[1])
    .slice(0, n)
    .map(([k, v]) => `  ${v.toFixed(0).padStart(6)} ms  ${k}`);
console.log('main thread, by script:');
console.log(top(byScript, 12).join('\n'));
console.log('main thread, by function:');
console.log(top(byFunction, 25).join('\n'));
const after = new Map();
for (const [id, ms] of afterAnswer) {
  const { callFrame } = byId.get(id);
  const fn = `${callFrame.functionName || '(anonymous)'} ${callFrame.url.split('/').pop() || '(native)'}:${callFrame.lineNumber}:${callFrame.columnNumber}`;
  after.set(fn, (after.get(fn) ?? 0) + ms);
}
// Minified names say little: show the source around the busiest functions.
const sources = new Map();
async function snippet(fn) {
  const m = /(\S+\.js):(\d+):(\d+)$/.exec(fn);
  if (!m) return '';
  const file = join(root, 'build/view/_app/immutable/chunks', m[1]);
  if (!sources.has(file)) sources.set(file, readFileSync(file, 'utf8').split('\n'));
  const line = sources.get(file)?.[Number(m[2])] ?? '';
  return line.slice(Number(m[3]), Number(m[3]) + 160);
}
console.log(`main thread after the diff answer (${answered.toFixed(0)} ms), by function:`);
console.log(top(after, 20).join('\n'));
for (const [fn] of [...after].sort((a, b) => b[1] - a[1]).slice(0, 12)) {
  const text = await snippet(fn).catch(() => '');
  if (text) console.log(`  ${fn}\n      ${text}`);
}
await context.close();
await harness.close();
