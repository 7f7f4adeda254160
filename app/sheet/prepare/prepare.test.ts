import { describe, expect, test } from 'vitest';
import { detectHeaderRow } from './header-row';
import { compareSortKeys } from './ordering';
import { defaultPrepareOptions, prepareSides, prepareTable, type PrepareOptions } from './prepare';

const options = (o: Partial<PrepareOptions>): PrepareOptions => ({
  ...defaultPrepareOptions(),
  ...o,
});

describe('detectHeaderRow', () => {
  test.each([
    [
      'plain table',
      [
        ['a', 'b', 'c'],
        ['1', '2', '3'],
        ['4', '5', '6'],
      ],
      1,
    ],
    [
      'title and blank line before a wide header',
      [
        ['Report'],
        [''],
        ['id', 'name', 'city', 'zip'],
        ['1', 'Ann', 'Oslo', '0150'],
        ['2', 'Bo', 'Rome', ''],
      ],
      3,
    ],
    ['fewer than three filled rows', [['Title'], ['a', 'b', 'c']], 1],
    ['one column only', [['a'], ['b'], ['c']], 1],
    ['empty table', [], 1],
    [
      'width ties go to the larger count',
      [['t'], ['a', 'b'], ['c', 'd', 'e'], ['f', 'g'], ['h', 'i', 'j']],
      3,
    ],
    [
      'threshold is 80 % of the typical width',
      [
        ['x', 'y', '', '', ''],
        ['a', 'b', 'c', 'd', ''],
        ['1', '2', '3', '4', '5'],
        ['6', '7', '8', '9', '0'],
      ],
      2,
    ],
    [
      'white space is empty',
      [
        ['  ', ' '],
        ['\u00a0', '\t\ufeff'],
        [0, ' x '],
        ['a', 'b'],
        ['c', 'd'],
        ['e', 'f'],
      ],
      3,
    ],
  ])('%s', (_name, table, row) => {
    expect(detectHeaderRow(table)).toBe(row);
  });

  test('only the first 20 rows are looked at', () => {
    const table = [
      ...Array.from({ length: 20 }, (_, i) => [`note ${i}`]),
      ['a', 'b', 'c'],
      ['1', '2', '3'],
      ['4', '5', '6'],
      ['7', '8', '9'],
      ['7', '8', '9'],
    ];
    expect(detectHeaderRow(table)).toBe(1);
  });
});

describe('compareSortKeys', () => {
  test.each([
    ['2', '10', -1],
    ['-3', '2', -1],
    ['1e3', '999', 1],
    ['item 2', 'item 10', -1],
    ['apple', 'Banana', -1],
    ['', 'a', 1],
    ['a', '  ', -1],
    ['Émile', 'emile', 0],
  ])('%j against %j', (a, b, sign) => {
    expect(Math.sign(compareSortKeys(a, b))).toBe(sign);
  });
});

describe('prepareTable', () => {
  test('rows above the header row are left out and mapped', () => {
    const table = [['Title'], [''], ['id', 'v'], ['1', 'x'], ['2', 'y']];
    expect(prepareTable(table, options({ headerRow: 3 }))).toEqual({
      table: [
        ['id', 'v'],
        ['1', 'x'],
        ['2', 'y'],
      ],
      rowMap: [2, 3, 4],
    });
  });

  test.each([
    [0, null],
    [1, null],
    [99, [1]],
  ])('header row %d is limited to the table', (headerRow, rowMap) => {
    expect(prepareTable([['a'], ['b']], options({ headerRow })).rowMap).toEqual(rowMap);
  });

  test('dates are rewritten per side; numbers are left alone', () => {
    const table = [
      ['d', 'e'],
      ['13/02/2024', '01/02/2024'],
      [45292, 'Feb 3, 2024'],
      ['31/02/2024', 'x'],
    ];
    expect(prepareTable(table, options({ ignoreDateFormat: true })).table).toEqual([
      ['d', 'e'],
      ['2024-02-13', '2024-02-01'],
      [45292, '2024-02-03'],
      ['31/02/2024', 'x'],
    ]);
  });

  test('columns in name order; empty names last; ties keep their order; short rows padded', () => {
    const table = [['b', '', 'A', 'b', 'c10', 'c9'], ['1', '2', '3', '4', '5', '6'], ['x']];
    expect(prepareTable(table, options({ ignoreColumnOrder: true })).table).toEqual([
      ['A', 'b', 'b', 'c9', 'c10', ''],
      ['3', '1', '4', '6', '5', '2'],
      ['', 'x', '', '', '', ''],
    ]);
  });

  test('columns already in order leave the table as it is', () => {
    const table = [['a', 'b'], ['1']];
    expect(prepareTable(table, options({ ignoreColumnOrder: true })).table).toBe(table);
  });

  test('sorting keeps the header first and trailing empty rows last', () => {
    const table = [
      ['name', 'n'],
      ['b', '10'],
      ['', '1'],
      ['a', '9'],
      ['c', ''],
      ['', ''],
      [' ', ''],
    ];
    expect(prepareTable(table, options({ sortColumn: 1 }))).toEqual({
      table: [
        ['name', 'n'],
        ['', '1'],
        ['a', '9'],
        ['b', '10'],
        ['c', ''],
        ['', ''],
        [' ', ''],
      ],
      rowMap: [0, 2, 3, 1, 4, 5, 6],
    });
  });

  test('sorting after leaving out rows maps to loaded positions', () => {
    const table = [['title'], ['k'], ['z'], ['y']];
    expect(prepareTable(table, options({ headerRow: 2, sortColumn: 0 }))).toEqual({
      table: [['k'], ['y'], ['z']],
      rowMap: [1, 3, 2],
    });
  });

  test('the input table is not changed', () => {
    const table = [
      ['h', 'a'],
      ['2', '13/02/2024'],
      ['1', ''],
    ];
    const copy = structuredClone(table);
    prepareTable(
      table,
      options({ headerRow: 1, ignoreDateFormat: true, ignoreColumnOrder: true, sortColumn: 0 }),
    );
    expect(table).toEqual(copy);
  });
});

describe('prepareSides', () => {
  test('the other side gets the identity map', () => {
    const sides = prepareSides([['t'], ['a'], ['b']], [['a']], options({ headerRow: 2 }));
    expect(sides.original.rowMap).toEqual([1, 2]);
    expect(sides.modified.rowMap).toEqual([0]);
  });

  test('no maps when rows kept their places', () => {
    const sides = prepareSides([['a']], [['b']], options({}));
    expect([sides.original.rowMap, sides.modified.rowMap]).toEqual([null, null]);
  });

  test('each side decides day-first by itself', () => {
    const sides = prepareSides(
      [['d'], ['13/02/2024'], ['01/02/2024']],
      [['d'], ['01/02/2024']],
      options({ ignoreDateFormat: true }),
    );
    expect(sides.original.table[2][0]).toBe('2024-02-01');
    expect(sides.modified.table[1][0]).toBe('2024-01-02');
  });
});
