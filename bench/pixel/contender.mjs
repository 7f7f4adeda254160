// One contender, timed in this process on the raw benchmark pictures.
// usage: node bench/pixel/contender.mjs CONTENDER DIR [RUNS]
// CONTENDER: pixelmatch, pixelmatch-aa (includeAA false), wasm (the engine
// module directly), wrapper and wrapper-aa (app/image/pixel-engine.ts as the
// worker calls it, new picture arrays each run: every run copies both
// pictures in), wrapper-rerun (the same arrays each run with another option,
// as after an option change: no picture is copied again). Needs
// bench/results/pixel/app/ (the wrapper compiled by bench/pixel/run.sh).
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
  if (name.startsWith('pixelmatch')) {
    const require = createRequire(import.meta.url);
    const { default: pixelmatch } = await import(require.resolve('../node_modules/pixelmatch'));
    const output = new Uint8Array(WIDTH * HEIGHT * 4);
    const options = { threshold: 0.1, ...(name === 'pixelmatch-aa' ? { includeAA: false } : {}) };
    return () => ({
      changedPixels: pixelmatch(original, modified, output, WIDTH, HEIGHT, options),
    });
  }
  if (name.startsWith('wrapper')) {
    const { loadPixelEngine } = await import(
      new URL('../results/pixel/app/image/pixel-engine.js', import.meta.url).href
    );
    const engine = await loadPixelEngine();
    const picture = (data) => ({ width: WIDTH, height: HEIGHT, data });
    const options = name === 'wrapper-aa' ? { ignore: 'ignoreAntialiasing' } : {};
    const keptA = picture(original);
    const keptB = picture(modified);
    const sensitivities = ['normal', 'high'];
    let turn = 0;
    return () => {
      const rerun = name === 'wrapper-rerun';
      // Fresh arrays for a first run (as after loading a picture); the copy
      // of the file bytes is made before timing starts (see below).
      const a = rerun ? keptA : next.a;
      const b = rerun ? keptB : next.b;
      const r = engine.diff(
        a,
        b,
        rerun ? { sensitivity: sensitivities[turn++ % 2] } : options,
        true,
      );
      return { changedPixels: r.changedPixels, areas: r.areas.length };
    };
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

// Fresh picture arrays for the wrapper's first-run contenders, made untimed.
const next = { a: null, b: null };
const fresh = name === 'wrapper' || name === 'wrapper-aa';
const prepare = () => {
  if (!fresh) return;
  next.a = { width: WIDTH, height: HEIGHT, data: new Uint8Array(original) };
  next.b = { width: WIDTH, height: HEIGHT, data: new Uint8Array(modified) };
};
const run = await makeRun();
const times = [];
let last;
// One warm-up, then the timed runs.
for (let i = -1; i < runs; i++) {
  prepare();
  const t0 = performance.now();
  last = run();
  if (i >= 0) times.push(performance.now() - t0);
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
