import { describe, expect, it } from 'vitest';
import {
  drawTransformed,
  IDENTITY,
  isIdentity,
  limitValue,
  mapPoint,
  transformMatrix,
} from './transform';

const close = (a: number[], b: number[]) => a.forEach((v, i) => expect(v).toBeCloseTo(b[i], 9));

describe('alignment transform', () => {
  it('leaves pixels in place for the identity', () => {
    const m = transformMatrix(200, 100, IDENTITY);
    close(mapPoint(m, 0, 0), [0, 0]);
    close(mapPoint(m, 200, 100), [200, 100]);
    expect(isIdentity(IDENTITY)).toBe(true);
    expect(isIdentity({ ...IDENTITY, translateY: 1 })).toBe(false);
  });

  it('rotates a non-square picture by 90° clockwise about its centre on a canvas of its own size', () => {
    const calls: unknown[][] = [];
    const ctx = {
      setTransform: (...m: number[]) => calls.push(['setTransform', ...m]),
      drawImage: (_img: unknown, x: number, y: number) => calls.push(['drawImage', x, y]),
    };
    const picture = { width: 200, height: 100 } as unknown as HTMLImageElement;
    drawTransformed(ctx, picture, 200, 100, { ...IDENTITY, rotate: 90 });
    const m = (calls[0] as number[]).slice(1);
    // The top-left corner goes to the right of the centre, above the canvas; the picture's
    // centre stays at the canvas's centre, so its ends are cut off.
    close(mapPoint(m, 100, 50), [100, 50]);
    close(mapPoint(m, 0, 0), [150, -50]);
    close(mapPoint(m, 200, 100), [50, 150]);
    // Nothing of the canvas size changes: the caller's canvas stays 200 × 100.
    expect(calls[1]).toEqual(['drawImage', 0, 0]);
  });

  it('scales about the moved origin', () => {
    const m = transformMatrix(100, 100, { rotate: 0, scale: 2, translateX: 10, translateY: -5 });
    close(mapPoint(m, 50, 50), [60, 45]);
    close(mapPoint(m, 0, 0), [-40, -55]);
  });

  it.each([
    ['rotate', '270', 0, 180],
    ['rotate', -999, 0, -180],
    ['scale', '0.1', 1, 0.5],
    ['scale', 'abc', 1.25, 1.25],
    ['translateX', '', 12, 12],
    ['translateY', 600, 0, 500],
    ['translateX', '-42', 0, -42],
  ] as const)('typed %s %j (was %j) becomes %j', (field, raw, previous, expected) => {
    expect(limitValue(field, raw, previous)).toBe(expected);
  });
});
