// Makes the benchmark pictures: two 4000 x 3000 RGBA pictures, the modified one
// with ~200 changed rectangles (fixed seed). Writes raw .rgba and .png files.
// usage: node bench/pixel/make-inputs.mjs [OUT_DIR]
import { mkdirSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { PNG } = require('../node_modules/pngjs');

export const WIDTH = 4000;
export const HEIGHT = 3000;
export const RECTS = 200;

function mulberry32(seed) {
  return () => {
    seed |= 0;
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function makePictures() {
  const original = new Uint8Array(WIDTH * HEIGHT * 4);
  // A screenshot-like picture: flat panels with a few gradients and text-like stripes.
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      const i = (y * WIDTH + x) * 4;
      const panel = ((x >> 8) + (y >> 7)) & 3;
      let v = 240 - panel * 12;
      if ((y & 31) < 12 && (x & 63) < 48 && ((x * 7 + y * 3) & 15) < 9) v = 40;
      original[i] = v;
      original[i + 1] = panel === 1 ? (x * 255) / WIDTH : v;
      original[i + 2] = panel === 2 ? (y * 255) / HEIGHT : v;
      original[i + 3] = 255;
    }
  }
  const modified = original.slice();
  const rand = mulberry32(20261213);
  for (let k = 0; k < RECTS; k++) {
    const w = 4 + Math.floor(rand() * 120);
    const h = 4 + Math.floor(rand() * 80);
    const x0 = Math.floor(rand() * (WIDTH - w));
    const y0 = Math.floor(rand() * (HEIGHT - h));
    const c = [Math.floor(rand() * 256), Math.floor(rand() * 256), Math.floor(rand() * 256)];
    for (let y = y0; y < y0 + h; y++) {
      for (let x = x0; x < x0 + w; x++) {
        const i = (y * WIDTH + x) * 4;
        modified[i] = c[0];
        modified[i + 1] = c[1];
        modified[i + 2] = c[2];
      }
    }
  }
  return { original, modified };
}

function writePng(path, data) {
  const png = new PNG({ width: WIDTH, height: HEIGHT });
  png.data = Buffer.from(data.buffer, data.byteOffset, data.byteLength);
  writeFileSync(path, PNG.sync.write(png, { colorType: 6 }));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const out = process.argv[2] ?? join(import.meta.dirname, '../results/pixel');
  mkdirSync(out, { recursive: true });
  if (!existsSync(join(out, 'modified.png'))) {
    const { original, modified } = makePictures();
    writeFileSync(join(out, 'original.rgba'), original);
    writeFileSync(join(out, 'modified.rgba'), modified);
    writePng(join(out, 'original.png'), original);
    writePng(join(out, 'modified.png'), modified);
  }
  console.log(out);
}
