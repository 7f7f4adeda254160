import { describe, expect, it } from 'vitest';
import { similarText, statusTexts, type StatusInput } from './status';

const base: StatusInput = {
  busy: false,
  result: { misMatchPercentage: 3.5, isSameDimensions: true },
  areaCount: 0,
  resize: true,
  compareRegion: false,
  ignoreCount: 0,
};

describe('status bar texts', () => {
  it('writes the share of changed pixels as a plain number, then the areas', () => {
    const s = statusTexts({ ...base, areaCount: 4 });
    expect(s.summary).toEqual(['3.5% of pixels differ', 'Changed areas: 4']);
    expect(s.similar).toBe('96.50% similar');
    expect(s.sizeWarning).toBeNull();
    expect(s.regionWarning).toBeNull();
  });

  it.each([
    [true, 'Sizes differ — scaled to match'],
    [false, 'Sizes differ — compared at original size'],
  ])('warns about different sizes with resize %j', (resize, text) => {
    const s = statusTexts({
      ...base,
      resize,
      result: { misMatchPercentage: 12.25, isSameDimensions: false },
    });
    expect(s.sizeWarning).toBe(text);
    expect(s.summary[0]).toBe('12.25% of pixels differ');
  });

  it.each([
    [true, 2, 'Region-limited · 2 ignored'],
    [true, 0, 'Region-limited'],
    [false, 1, '1 ignored'],
    [false, 0, null],
  ])('region warning with compare region %j and %j ignored', (compareRegion, ignoreCount, text) => {
    expect(statusTexts({ ...base, compareRegion, ignoreCount }).regionWarning).toBe(text);
  });

  it('shows the run or its absence without a result', () => {
    expect(statusTexts({ ...base, result: null, busy: true })).toMatchObject({
      summary: ['Comparing…'],
      similar: '— similar',
    });
    expect(statusTexts({ ...base, result: null }).summary).toEqual(['No comparison yet']);
  });

  it.each([
    [0, '100.00'],
    [0.004, '100.00'],
    [100, '0.00'],
    [140, '0.00'],
    [33.333, '66.67'],
  ])('similarity of %j%% differing is %s', (pct, similar) => {
    expect(similarText(pct)).toBe(similar);
  });
});
