import { describe, expect, it } from 'vitest';
import { cutRecordText, recordLabel } from './change-record';
import { diffStatistics, type LineChange } from './line-change';
import { lineChangeItems } from './line-change-items';

const change = (o0: number, o1: number, m0: number, m1: number): LineChange => ({
  originalStartLineNumber: o0,
  originalEndLineNumber: o1,
  modifiedStartLineNumber: m0,
  modifiedEndLineNumber: m1,
});

const original = ['keep', '', 'old text', 'gone 1', 'gone 2'];
const modified = ['keep', '   ', '  new text  ', 'line 4', 'line 5', 'line 6'];
const reader = (lines: string[]) => (n: number) => lines[n - 1];

describe('text tool panel items', () => {
  it.each([
    [
      'an insertion of three lines',
      change(3, 0, 4, 6),
      { kind: 'INSERTED', label: 'line 4', location: 'Line 4–6' },
    ],
    [
      'a removed empty line',
      change(2, 2, 1, 0),
      { kind: 'DELETED', label: '(blank line)', location: 'Line 2' },
    ],
    [
      'a replacement, read on the modified side',
      change(3, 3, 3, 3),
      { kind: 'REPLACED', label: 'new text', location: 'Line 3' },
    ],
    [
      'a deletion of two lines',
      change(4, 5, 3, 0),
      { kind: 'DELETED', label: 'gone 1', location: 'Line 4–5' },
    ],
    [
      'a replacement by a blank line',
      change(3, 3, 2, 2),
      { kind: 'REPLACED', label: '(blank line)', location: 'Line 2' },
    ],
  ])('%s', (_name, c, item) => {
    expect(lineChangeItems([c], reader(original), reader(modified))).toEqual([item]);
  });

  it('counts lines of the sides that have lines', () => {
    const changes = [change(3, 0, 4, 6), change(2, 2, 1, 0), change(3, 4, 3, 3)];
    expect(diffStatistics(changes)).toEqual({ additions: 4, deletions: 3, changes: 3 });
    expect(diffStatistics([])).toEqual({ additions: 0, deletions: 0, changes: 0 });
  });
});

describe('change record texts', () => {
  it.each([
    ['a', 'b', 'a → b'],
    ['a', '', 'a'],
    ['', 'b', 'b'],
    ['', '', '(empty)'],
  ])('label of %j and %j', (before, after, label) => {
    expect(recordLabel(before, after)).toBe(label);
  });

  it('cuts long texts to 89 characters and an ellipsis, never inside a surrogate pair', () => {
    expect(cutRecordText('x'.repeat(90))).toBe('x'.repeat(90));
    expect(cutRecordText('x'.repeat(91))).toBe(`${'x'.repeat(89)}…`);
    const astral = `${'x'.repeat(88)}\u{1F600}tail`;
    expect(cutRecordText(astral)).toBe(`${'x'.repeat(88)}…`);
  });
});
