import { describe, expect, it } from 'vitest';
import { fingerprint, type Pixels } from './fingerprint';

const cell = (thumb: number[], row: number, col: number) => thumb[row * 32 + col];

describe('picture fingerprint', () => {
  it.each<[string, Pixels, [number, number, number], [number, number, number][]]>([
    [
      '1 bit per pixel, set bits white (left column set)',
      { width: 2, height: 1, kind: 1, data: new Uint8Array([0b1000_0000]) },
      [128, 128, 128],
      [
        [0, 0, 255],
        [0, 31, 0],
      ],
    ],
    [
      'RGB',
      { width: 1, height: 2, kind: 2, data: new Uint8Array([255, 0, 0, 0, 0, 255]) },
      [128, 0, 128],
      [
        [0, 0, 76],
        [31, 0, 29],
      ],
    ],
    [
      'RGBA composed onto white',
      { width: 1, height: 1, kind: 3, data: new Uint8Array([0, 0, 0, 0]) },
      [255, 255, 255],
      [[5, 5, 255]],
    ],
  ])('%s', (_label, pixels, rgb, cells) => {
    const print = fingerprint(pixels);
    expect(print.rgb).toEqual(rgb);
    for (const [row, col, value] of cells)
      expect([row, col, cell(print.thumb, row, col)]).toEqual([row, col, value]);
  });

  it('fills cells without samples from the cell of their top-left pixel', () => {
    // 2 × 2: each pixel covers a 16 × 16 block of cells, sampled in its top-left cell only.
    const data = new Uint8Array([0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0]);
    const { thumb } = fingerprint({ width: 2, height: 2, kind: 2, data });
    expect([
      cell(thumb, 0, 0),
      cell(thumb, 15, 15),
      cell(thumb, 0, 16),
      cell(thumb, 31, 16),
    ]).toEqual([0, 0, 255, 0]);
    expect(thumb.every((v) => v === 0 || v === 255)).toBe(true);
  });

  it('samples a large picture on a grid of about 256 × 256', () => {
    // 1024 wide: every 4th column is sampled, so a picture black only off the grid reads white.
    const width = 1024;
    const data = new Uint8Array(width * 3).fill(255);
    for (let x = 1; x < width; x += 4) data.fill(0, x * 3, x * 3 + 3);
    const print = fingerprint({ width, height: 1, kind: 2, data });
    expect(print.rgb).toEqual([255, 255, 255]);
  });
});
