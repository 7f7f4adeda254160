import { describe, expect, it } from 'vitest';
import { relativeTime } from './relative-time';

const s = 1000;
const m = 60 * s;
const h = 60 * m;
const d = 24 * h;

describe('relative times', () => {
  it.each([
    [0, 'just now'],
    [59 * s, 'just now'],
    [60 * s, '1m ago'],
    [5 * m, '5m ago'],
    [5 * m + 29 * s, '5m ago'],
    [5 * m + 31 * s, '6m ago'],
    [3 * h, '3h ago'],
    [3 * h + 31 * m, '4h ago'],
    [d, 'yesterday'],
    [d + 11 * h, 'yesterday'],
    [d + 13 * h, '2d ago'],
    [2 * d, '2d ago'],
    [40 * d, '40d ago'],
    [-5 * s, 'just now'],
  ])('%i ms ago reads "%s"', (age, text) => {
    const now = 1_800_000_000_000;
    expect(relativeTime(now - age, now)).toBe(text);
  });
});
