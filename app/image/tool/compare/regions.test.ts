import { describe, expect, it } from 'vitest';
import { addRegion, boxFromDrag, NO_REGIONS, removeIgnore, type Regions } from './regions';

describe('region drawing', () => {
  it('turns a drag in preview fractions into a box in picture pixels, edges rounded', () => {
    expect(boxFromDrag(0.5, 0.5, 0.1, 0.24, 640, 400)).toEqual({
      left: 64,
      top: 96,
      right: 320,
      bottom: 200,
    });
  });

  it('limits drags that leave the preview to its edges', () => {
    expect(boxFromDrag(-0.2, -1, 1.4, 2, 100, 50)).toEqual({
      left: 0,
      top: 0,
      right: 100,
      bottom: 50,
    });
  });

  it.each([
    ['3 × 50 pixels', 0, 0, 0.03, 0.5],
    ['50 × 3 pixels', 0, 0, 0.5, 0.03],
    ['a click', 0.4, 0.4, 0.4, 0.4],
  ])('drops a box of %s', (_label, x0, y0, x1, y1) => {
    expect(boxFromDrag(x0, y0, x1, y1, 100, 100)).toBeNull();
  });

  it('keeps a 4 × 4 box', () => {
    expect(boxFromDrag(0, 0, 0.04, 0.04, 100, 100)).not.toBeNull();
  });

  it('replaces the compare region and adds at most five ignore regions', () => {
    const box = (n: number) => ({ left: n, top: n, right: n + 10, bottom: n + 10 });
    let r: Regions = addRegion(NO_REGIONS, 'compare', box(1));
    r = addRegion(r, 'compare', box(2));
    expect(r.compare).toEqual(box(2));
    for (let i = 0; i < 6; i++) r = addRegion(r, 'ignore', box(10 + i));
    expect(r.ignore.map((b) => b.left)).toEqual([10, 11, 12, 13, 14]);
    expect(addRegion(r, 'off', box(99))).toBe(r);
    expect(addRegion(r, 'compare', null)).toBe(r);
    expect(removeIgnore(r, 1).ignore.map((b) => b.left)).toEqual([10, 12, 13, 14]);
  });
});

describe('drawn regions in the engine', () => {
  const solid = (value: number) => ({
    width: 30,
    height: 30,
    data: new Uint8Array(30 * 30 * 4).fill(value).map((v, i) => (i % 4 === 3 ? 255 : v)),
  });

  it('compares pixels strictly inside a drawn compare region, and searches areas from its left edge', async () => {
    const { loadPixelEngine } = await import('$lib/image/pixel-engine');
    const engine = await loadPixelEngine();
    // Drawn from x = 10 to x = 20 over the full height of a 30 × 30 picture.
    const compareRegion = boxFromDrag(10 / 30, 0, 20 / 30, 1, 30, 30);
    const result = engine.diff(solid(0), solid(200), { compareRegion }, false);
    // Pixels 11 to 19 across, 1 to 29 down.
    expect(result.changedPixels).toBe(9 * 29);
    expect(result.areas.map((a) => [a.box.left, a.box.right])).toEqual([[10, 20]]);
  });

  it('leaves out pixels strictly inside an ignore region, and its full box in the area search', async () => {
    const { loadPixelEngine } = await import('$lib/image/pixel-engine');
    const engine = await loadPixelEngine();
    const ignore = addRegion(NO_REGIONS, 'ignore', boxFromDrag(0, 0, 1, 0.5, 30, 30)).ignore;
    const result = engine.diff(solid(0), solid(200), { ignoreRegions: ignore }, false);
    // The ignore box covers rows 0 to 14; its border row and column still count.
    expect(result.changedPixels).toBe(900 - 29 * 14);
    expect(result.areas.map((a) => a.box.top)).toEqual([15]);
  });
});
