import { describe, expect, it } from 'vitest';
import { canZoomIn, canZoomOut, fittedZoom, stepZoom } from './zoom';

describe('zoom', () => {
  it.each([
    [100, 1, 110],
    [100, -1, 90],
    [30, -1, 25],
    [25, -1, 25],
    [295, 1, 300],
    [300, 1, 300],
  ] as const)('%i stepped %i is %i', (from, dir, to) => {
    expect(stepZoom(from, dir)).toBe(to);
  });

  it('stops the buttons at the limits', () => {
    expect([canZoomOut(25), canZoomIn(25), canZoomOut(300), canZoomIn(300)]).toEqual([
      false,
      true,
      true,
      false,
    ]);
  });

  it.each([
    [1.2399, 123],
    [0.1, 25],
    [5, 300],
    [0.999, 99],
  ])('fit factor %f gives %i %', (factor, zoom) => {
    expect(fittedZoom(factor)).toBe(zoom);
  });
});
