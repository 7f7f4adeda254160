// A few small comparisons right after the engine loads. WebAssembly code starts
// at a quick baseline tier and a running call never switches to the optimised
// code, so without this the first real comparison would run its whole pass at
// the slow tier; after a few calls the engine's hot loops are optimised in the
// background while the worker reads the pictures.

import type { PixelEngineModule } from '../wasm/pixel-engine.js';

const SIDE = 256;
const RUNS = 8;

export function warmUp(module: PixelEngineModule): void {
  const bytes = SIDE * SIDE * 4;
  const original = new module.PixelBuffer(bytes);
  const modified = new module.PixelBuffer(bytes);
  try {
    // Mostly equal pictures with a changed block, so that the comparison, the
    // painting and the area search all run.
    const a = original.view();
    for (let i = 0; i < bytes; i++) a[i] = (i * 7) & 255;
    const b = modified.view();
    b.set(original.view());
    for (let y = 64; y < 128; y++) b.fill(0, (y * SIDE + 64) * 4, (y * SIDE + 128) * 4);
    for (let i = 0; i < RUNS; i++)
      module.diff(original, SIDE, SIDE, modified, SIDE, SIDE, {}, true);
  } finally {
    original.delete();
    modified.delete();
  }
}
