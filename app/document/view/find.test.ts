import { describe, expect, it } from 'vitest';
import { findCountText, findInBoth, findInSide, normalizeQuery, stepMatch } from './find';
import type { WordToken } from './types';

const word = (text: string, page: number, x: number, y = 0.1): WordToken => ({
  page,
  text,
  x,
  y,
  w: 0.1,
  h: 0.02,
});

const original = [
  word('The', 1, 0.1),
  word('Total', 1, 0.25),
  word('amount', 1, 0.4),
  word('due', 1, 0.55),
];
const modified = [
  word('total', 1, 0.1),
  word('amounts', 1, 0.25, 0.5),
  word('TOTAL', 2, 0.1),
  word('Amount', 2, 0.25),
];

describe('find in both documents', () => {
  it('normalises the query', () => {
    expect(normalizeQuery('  Total \t  amount ')).toBe('total amount');
  });

  it('matches a spaced-out query across two words and covers both in one rectangle', () => {
    const [match] = findInSide(original, '  Total   amount ', 'original');
    expect(match.rects).toHaveLength(1);
    const r = match.rects[0];
    expect(r.page).toBe(1);
    expect(r.x).toBeCloseTo(0.25);
    expect(r.x + r.w).toBeCloseTo(0.5);
  });

  it('lists the original matches first, then the modified ones, across lines and pages', () => {
    const found = findInBoth(original, modified, 'total amount');
    expect(found.map((m) => [m.side, m.rects.map((r) => r.page)])).toEqual([
      ['original', [1]],
      ['modified', [1, 1]], // "total" and "amount" of "amounts" sit on two lines
      ['modified', [2]],
    ]);
  });

  it('sizes a partial word by its character offsets', () => {
    const [match] = findInSide([word('abcdefghij', 3, 0.2)], 'cde', 'original');
    expect(match.rects[0].x).toBeCloseTo(0.22);
    expect(match.rects[0].w).toBeCloseTo(0.03);
  });

  it('counts overlapping occurrences', () => {
    expect(findInSide([word('aaaa', 1, 0)], 'aa', 'modified')).toHaveLength(3);
  });

  it('finds nothing for an empty query', () => {
    expect(findInBoth(original, modified, '   ')).toEqual([]);
  });

  it.each([
    ['', 0, 0, 'Whole document'],
    ['x', 0, 0, 'No matches'],
    ['x', 5, 2, '3 of 5'],
  ])('count text for %j with %i matches', (query, count, active, text) => {
    expect(findCountText(query, count, active)).toBe(text);
  });

  it.each([
    [0, 3, 1, 1],
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [0, 0, 1, 0],
  ] as const)('stepping from %i of %i by %i lands on %i', (from, count, delta, to) => {
    expect(stepMatch(from, count, delta)).toBe(to);
  });
});
