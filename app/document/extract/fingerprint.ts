/** A picture's 32 × 32 luminance grid and mean colour, from its pixels. */

/** Decoded pixels: 1 bit per pixel (set = white), RGB or RGBA. */
export interface Pixels {
  width: number;
  height: number;
  kind: 1 | 2 | 3;
  data: Uint8Array | Uint8ClampedArray;
}

export interface Fingerprint {
  thumb: number[];
  rgb: [number, number, number];
}

const GRID = 32;

function pixelAt(p: Pixels, row: number, col: number): [number, number, number] {
  if (p.kind === 1) {
    const stride = (p.width + 7) >> 3;
    const bit = (p.data[row * stride + (col >> 3)] >> (7 - (col & 7))) & 1;
    const v = bit ? 255 : 0;
    return [v, v, v];
  }
  if (p.kind === 2) {
    const at = (row * p.width + col) * 3;
    return [p.data[at], p.data[at + 1], p.data[at + 2]];
  }
  const at = (row * p.width + col) * 4;
  const a = p.data[at + 3] / 255;
  const over = (c: number) => c * a + 255 * (1 - a);
  return [over(p.data[at]), over(p.data[at + 1]), over(p.data[at + 2])];
}

export function fingerprint(p: Pixels): Fingerprint {
  const sums = new Float64Array(GRID * GRID);
  const counts = new Uint32Array(GRID * GRID);
  let r = 0;
  let g = 0;
  let b = 0;
  let n = 0;
  const rowStep = Math.max(1, Math.floor(p.height / 256));
  const colStep = Math.max(1, Math.floor(p.width / 256));
  for (let row = 0; row < p.height; row += rowStep) {
    const cellRow = Math.min(GRID - 1, Math.floor((row * GRID) / p.height));
    for (let col = 0; col < p.width; col += colStep) {
      const [pr, pg, pb] = pixelAt(p, row, col);
      const cell = cellRow * GRID + Math.min(GRID - 1, Math.floor((col * GRID) / p.width));
      sums[cell] += 0.299 * pr + 0.587 * pg + 0.114 * pb;
      counts[cell]++;
      r += pr;
      g += pg;
      b += pb;
      n++;
    }
  }
  const thumb = new Array<number>(GRID * GRID);
  for (let cell = 0; cell < GRID * GRID; cell++) {
    if (counts[cell]) {
      thumb[cell] = Math.round(sums[cell] / counts[cell]);
      continue;
    }
    // An empty cell takes the cell holding its own top-left pixel.
    const row = Math.floor((Math.floor(cell / GRID) * p.height) / GRID);
    const col = Math.floor(((cell % GRID) * p.width) / GRID);
    const home =
      Math.min(GRID - 1, Math.floor((row * GRID) / p.height)) * GRID +
      Math.min(GRID - 1, Math.floor((col * GRID) / p.width));
    thumb[cell] = counts[home] ? Math.round(sums[home] / counts[home]) : 0;
  }
  const rgb: [number, number, number] = n
    ? [Math.round(r / n), Math.round(g / n), Math.round(b / n)]
    : [255, 255, 255];
  return { thumb, rgb };
}
