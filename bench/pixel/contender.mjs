// One contender, timed in this process on the raw benchmark pictures.
// usage: node bench/pixel/contender.mjs pixelmatch|wasm DIR [RUNS]
// Prints one JSON line: median and every run in ms (file reading excluded).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { performance } from 'node:perf_hooks';
import { WIDTH, HEIGHT } from './make-inputs.mjs';

const [name, dir, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 7);
const original = new Uint8Array(readFileSync(join(dir, 'original.rgba')));
const modified = new Uint8Array(readFileSync(join(dir, 'modified.rgba')));

async function makeRun() {
  if (name === 'pixelmatch') {
    const require = createRequire(import.meta.url);
    const { default: pixelmatch } = await import(require.resolve('../node_modules/pixelmatch'));
    const output = new Uint8Array(WIDTH * HEIGHT * 4);
    return () => ({
      changedPixels: pixelmatch(original, modified, output, WIDTH, HEIGHT, { threshold: 0.1 }),
    });
  }
  if (name === 'wasm') {
    const { default: createPixelEngine } = await import('../../app/wasm/pixel-engine.js');
    const engine = await createPixelEngine();
    // Same steps as app/image/pixel-engine.ts: copy each picture in once, compare
    // with default options (difference image and changed areas included), copy the
    // image out into a buffer reused across runs, as pixelmatch's output is.
    const output = new Uint8Array(WIDTH * HEIGHT * 4);
    return () => {
      const a = new engine.PixelBuffer(original.length);
      a.view().set(original);
      const b = new engine.PixelBuffer(modified.length);
      b.view().set(modified);
      const r = engine.diff(a, WIDTH, HEIGHT, b, WIDTH, HEIGHT, {}, true);
      if (r.ok) output.set(r.diff.data);
      a.delete();
      b.delete();
      if (!r.ok) throw new Error(r.error);
      return { changedPixels: r.changedPixels, areas: r.areas.length };
    };
  }
  throw new Error(`unknown contender ${name}`);
}

const run = await makeRun();
const times = [];
let last;
for (let i = 0; i < runs; i++) {
  const t0 = performance.now();
  last = run();
  times.push(performance.now() - t0);
}
const sorted = [...times].sort((x, y) => x - y);
console.log(
  JSON.stringify({
    name,
    medianMs: +sorted[Math.floor(sorted.length / 2)].toFixed(1),
    runsMs: times.map((t) => +t.toFixed(1)),
    ...last,
  }),
);
