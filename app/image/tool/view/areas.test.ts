import { describe, expect, it } from 'vitest';
import { areaItem, limitIndex } from './areas';

describe('changed areas in the changes panel', () => {
  it('labels an area with its size, place and share of changed pixels', () => {
    const item = areaItem(
      { box: { left: 64, top: 100, right: 164, bottom: 130 }, pixels: 300, changed: 0.1 },
      640,
      400,
    );
    expect(item).toEqual({
      kind: 'REPLACED',
      label: '100 × 30 px',
      location: '10%, 25%',
      detail: '10% of the pixels in this area changed',
    });
  });

  it('writes at least 1% for a sparse area', () => {
    const item = areaItem(
      { box: { left: 0, top: 0, right: 100, bottom: 100 }, pixels: 3, changed: 0.0003 },
      100,
      100,
    );
    expect(item.detail).toBe('1% of the pixels in this area changed');
  });

  it.each([
    [3, 5, 3],
    [7, 5, 4],
    [2, 0, 0],
  ])('keeps index %j inside a list of %j as %j', (index, count, expected) => {
    expect(limitIndex(index, count)).toBe(expected);
  });
});
