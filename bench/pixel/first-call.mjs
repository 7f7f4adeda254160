// The first comparison of a fresh engine, with or without the warm-up the
// wrapper runs when it loads the engine (app/image/pixel-warm-up.ts).
// usage: node bench/pixel/first-call.mjs DIR warm|cold
// Needs DIR/app/ (the wrapper compiled by wrapper.sh). Prints one JSON line:
// the warm-up, copying both pictures in, the first engine run (difference image
// and areas) and a second one, in ms.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';
import { WIDTH, HEIGHT } from './make-inputs.mjs';

const [dir, mode] = process.argv.slice(2);
const original = new Uint8Array(readFileSync(join(dir, 'original.rgba')));
const modified = new Uint8Array(readFileSync(join(dir, 'modified.rgba')));
const load = (path) => import(pathToFileURL(join(dir, 'app', path)).href);
const { default: createPixelEngine } = await load('wasm/pixel-engine.js');
const { warmUp } = await load('image/pixel-warm-up.js');
const engine = await createPixelEngine();

const ms = (t0) => +(performance.now() - t0).toFixed(1);
let t0 = performance.now();
if (mode === 'warm') warmUp(engine);
const warmUpMs = ms(t0);

t0 = performance.now();
const a = new engine.PixelBuffer(original.length);
a.view().set(original);
const b = new engine.PixelBuffer(modified.length);
b.view().set(modified);
const copyInMs = ms(t0);

const run = () => {
  const r = engine.diff(a, WIDTH, HEIGHT, b, WIDTH, HEIGHT, {}, true);
  if (!r.ok) throw new Error(r.error);
};
t0 = performance.now();
run();
const firstMs = ms(t0);
t0 = performance.now();
run();
console.log(JSON.stringify({ mode, warmUpMs, copyInMs, firstMs, secondMs: ms(t0) }));
