// One contender, timed in this process on the raw benchmark pictures.
// usage: node bench/pixel/contender.mjs CONTENDER DIR [RUNS]
// CONTENDER:
//   pixelmatch, pixelmatch-aa (includeAA false): output buffer allocated beforehand;
//   wasm: the engine module directly, output copied into a reused buffer;
//   wrapper, wrapper-aa: app/image/pixel-engine.ts as a worker calls it for a new
//     pair of pictures (new arrays each run, so both are copied into engine
//     memory), handing back the previous result's buffer as the target;
//   wrapper-rerun: the same arrays each run with another sensitivity, as after an
//     option change (no picture is copied again), target handed back;
//   wrapper-new-array: as wrapper, with no target (a new difference array each run);
//   wrapper-split: the wrapper's steps on the module, each timed on its own.
// The wrapper comes from DIR/app/image/pixel-engine.js (compiled by wrapper.sh),
// or from the folder in JX_WRAPPER_DIR (an earlier build to compare with).
// The first call in the process (cold: fresh memory everywhere) is reported
// apart from the timed runs that follow it.
// Prints one JSON line: medians of wall and CPU time and every run in ms (file
// reading excluded).
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';
import { WIDTH, HEIGHT } from './make-inputs.mjs';

const [name, dir, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 7);
const original = new Uint8Array(readFileSync(join(dir, 'original.rgba')));
const modified = new Uint8Array(readFileSync(join(dir, 'modified.rgba')));
const wrapperDir = resolve(process.env.JX_WRAPPER_DIR || join(dir, 'app'));
const picture = (data) => ({ width: WIDTH, height: HEIGHT, data });
const median = (xs) =>
  xs.length ? +[...xs].sort((x, y) => x - y)[Math.floor(xs.length / 2)].toFixed(1) : null;

async function loadModule() {
  const url = process.env.JX_WRAPPER_DIR
    ? pathToFileURL(join(wrapperDir, 'wasm/pixel-engine.js')).href
    : new URL('../../app/wasm/pixel-engine.js', import.meta.url).href;
  const { default: createPixelEngine } = await import(url);
  return createPixelEngine();
}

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
  if (name === 'wasm') {
    const engine = await loadModule();
    // Copy each picture in, compare with default options (difference image and
    // changed areas included), copy the image out into a reused buffer.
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
  if (name === 'wrapper-split') return splitRun(await loadModule());
  if (name.startsWith('wrapper')) {
    const url = pathToFileURL(join(wrapperDir, 'image/pixel-engine.js')).href;
    const engine = await (await import(url)).loadPixelEngine();
    const rerun = name === 'wrapper-rerun';
    const options = name === 'wrapper-aa' ? { ignore: 'ignoreAntialiasing' } : {};
    const keptA = picture(original);
    const keptB = picture(modified);
    const sensitivities = ['normal', 'high'];
    let turn = 0;
    let target;
    return () => {
      // New arrays over the same bytes: the wrapper knows a picture by its
      // array, so both are copied in as after loading new pictures.
      const a = rerun ? keptA : picture(new Uint8Array(original.buffer));
      const b = rerun ? keptB : picture(new Uint8Array(modified.buffer));
      const r = engine.diff(
        a,
        b,
        rerun ? { sensitivity: sensitivities[turn++ % 2] } : options,
        true,
        target,
      );
      if (name !== 'wrapper-new-array') target = r.diff.data;
      return { changedPixels: r.changedPixels, areas: r.areas.length };
    };
  }
  throw new Error(`unknown contender ${name}`);
}

// The wrapper's steps one by one: copying both pictures in, the engine run with
// its difference image, copying the image out into the reused target; then the
// engine run without the image and the area search alone.
function splitRun(engine) {
  const target = new Uint8Array(WIDTH * HEIGHT * 4);
  const steps = { copyIn: [], engine: [], copyOut: [], engineNoImage: [], areasOnly: [] };
  const time = (step, work) => {
    const t0 = performance.now();
    const value = work();
    steps[step].push(performance.now() - t0);
    return value;
  };
  let a = new engine.PixelBuffer(original.length);
  let b = new engine.PixelBuffer(modified.length);
  const run = () => {
    time('copyIn', () => {
      a.delete();
      b.delete();
      a = new engine.PixelBuffer(original.length);
      a.view().set(original);
      b = new engine.PixelBuffer(modified.length);
      b.view().set(modified);
    });
    const r = time('engine', () => engine.diff(a, WIDTH, HEIGHT, b, WIDTH, HEIGHT, {}, true));
    time('copyOut', () => target.set(r.diff.data));
    time('engineNoImage', () => engine.diff(a, WIDTH, HEIGHT, b, WIDTH, HEIGHT, {}, false));
    time('areasOnly', () => engine.findAreas(a, WIDTH, HEIGHT, b, WIDTH, HEIGHT, {}));
    return { changedPixels: r.changedPixels, areas: r.areas.length };
  };
  run.steps = steps;
  return run;
}

const run = await makeRun();
const times = [];
const cpus = [];
let first;
let firstCpu;
const firstSteps = {};
let last;
for (let i = -1; i < runs; i++) {
  const c0 = process.cpuUsage();
  const t0 = performance.now();
  last = run();
  const wall = performance.now() - t0;
  const cpu = process.cpuUsage(c0);
  if (i < 0) {
    first = wall;
    firstCpu = (cpu.user + cpu.system) / 1000;
    for (const [step, xs] of Object.entries(run.steps ?? {})) {
      firstSteps[step] = +xs[0].toFixed(1);
      xs.length = 0;
    }
    continue;
  }
  times.push(wall);
  cpus.push((cpu.user + cpu.system) / 1000);
}
console.log(
  JSON.stringify({
    name,
    medianMs: median(times),
    cpuMs: median(cpus),
    firstMs: +first.toFixed(1),
    firstCpuMs: +firstCpu.toFixed(1),
    runsMs: times.map((t) => +t.toFixed(1)),
    ...(run.steps
      ? {
          stepsMs: Object.fromEntries(Object.entries(run.steps).map(([k, v]) => [k, median(v)])),
          firstStepsMs: firstSteps,
        }
      : {}),
    ...last,
  }),
);
