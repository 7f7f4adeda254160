import { describe, expect, it } from 'vitest';
import {
  columnLetters,
  DEFAULT_OPTIONS,
  displayFlags,
  effectOf,
  optionsChanged,
  parseHeaderRow,
  sortEntries,
  type SheetOptions,
} from './options';

const with_ = (patch: Partial<SheetOptions>): SheetOptions => ({ ...DEFAULT_OPTIONS, ...patch });

describe('option effects', () => {
  it.each([
    [{ ignoreCase: true }, 'render'],
    [{ ignoreWhitespace: true }, 'render'],
    [{ headers: false }, 'render'],
    [{ showUnchanged: true }, 'render'],
    [{ ignoreDateFormat: true }, 'compare'],
    [{ sortColumn: 2 }, 'compare'],
    [{ headerRow: 3 }, 'compare'],
    [{ ignoreColumnOrder: true }, 'compare'],
    [{ compareFormulas: true }, 'reread'],
    [{ rowNumbers: false }, 'look'],
    [{ sideBySide: false }, 'look'],
    [{ headerRowDetected: false }, 'none'],
    [{}, 'none'],
  ] as const)('%j → %s', (patch, effect) => {
    expect(effectOf(DEFAULT_OPTIONS, with_(patch))).toBe(effect);
  });

  it('a change that needs a new alignment wins over a re-render', () => {
    expect(effectOf(DEFAULT_OPTIONS, with_({ ignoreCase: true, sortColumn: 0 }))).toBe('compare');
  });
});

describe('changed mark', () => {
  it.each([
    [{}, false],
    [{ showUnchanged: true }, false],
    [{ sideBySide: false }, false],
    [{ rowNumbers: false }, true],
    [{ headers: false }, true],
    [{ sortColumn: 0 }, true],
    [{ headerRow: 2 }, true],
    [{ compareFormulas: true }, true],
  ] as const)('%j → %s', (patch, changed) => {
    expect(optionsChanged(with_(patch))).toBe(changed);
  });
});

it('display flags carry the four display options and fixed order flags', () => {
  expect(
    displayFlags({
      headers: false,
      ignoreCase: true,
      ignoreWhitespace: false,
      showUnchanged: true,
    }),
  ).toEqual({
    always_show_order: true,
    never_show_order: false,
    always_show_header: false,
    ignore_case: true,
    ignore_whitespace: false,
    show_unchanged: true,
    show_unchanged_columns: true,
  });
});

it.each([
  ['0', 1],
  ['abc', 1],
  ['250', 100],
  ['', 1],
  ['2.6', 3],
  [' 7 ', 7],
  ['-4', 1],
] as const)('typed header row %j → %d', (typed, row) => {
  expect(parseHeaderRow(typed)).toBe(row);
});

it.each([
  [0, 'A'],
  [25, 'Z'],
  [26, 'AA'],
  [27, 'AB'],
  [701, 'ZZ'],
  [702, 'AAA'],
] as const)('column %d is %s', (index, letters) => {
  expect(columnLetters(index)).toBe(letters);
});

it('sort entries span the wider header row and name the original side', () => {
  const original = [['title'], [' id ', '', 'price']];
  const modified = [['x'], ['id', 'name', 'price', 'stock']];
  expect(sortEntries(original, modified, 2)).toEqual([
    { value: 0, label: 'A · id' },
    { value: 1, label: 'B' },
    { value: 2, label: 'C · price' },
    { value: 3, label: 'D' },
  ]);
});
