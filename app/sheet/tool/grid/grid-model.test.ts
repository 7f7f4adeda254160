import { describe, expect, it } from 'vitest';
import { columnTitles, columnWidths, pasteInto, readBack, shownOrder } from './grid-model';

describe('shown order when sorting a column', () => {
  const rows = [
    ['name', 'n'],
    ['b', '10'],
    ['', '2'],
    ['Á', '9'],
    ['a2', ''],
    ['a10', '1e1'],
  ];
  it.each([
    ['text ascending, accents and case ignored, digit runs by value', 0, 'asc', [0, 3, 4, 5, 1, 2]],
    ['text descending keeps empty last', 0, 'desc', [0, 1, 5, 4, 3, 2]],
    ['numbers by value', 1, 'asc', [0, 2, 3, 5, 1, 4]],
    ['numbers descending keeps empty last', 1, 'desc', [0, 1, 5, 3, 2, 4]],
  ] as const)('%s', (_name, column, direction, order) => {
    expect(shownOrder(rows, false, { column, direction })).toEqual(order);
  });

  it('with first-row titles the first row is no data row and every row sorts', () => {
    expect(shownOrder([['h'], ['b'], ['a']], true, { column: 0, direction: 'asc' })).toEqual([
      2, 1,
    ]);
    expect(shownOrder([['h'], ['b']], true, null)).toEqual([1]);
  });
});

describe('reading the grid back', () => {
  it('gives rows in shown order, padded to the widest row', () => {
    const rows = [['id', 'x', 'y'], ['2'], ['1', 'a']];
    expect(readBack(rows, [0, 2, 1], false)).toEqual([
      ['id', 'x', 'y'],
      ['1', 'a', ''],
      ['2', '', ''],
    ]);
  });

  it('puts the titles first and appends rows not shown', () => {
    const rows = [['t'], ['b'], ['a'], ['c']];
    expect(readBack(rows, [2, 1], true)).toEqual([['t'], ['a'], ['b'], ['c']]);
  });

  it('shares full rows, and a later edit (which copies its row) does not reach a table already read', () => {
    const rows = [['a', 'b'], ['c']];
    const read = readBack(rows, [0, 1], false);
    expect(read[0]).toBe(rows[0]);
    expect(read[1]).toEqual(['c', '']);
    const edited = pasteInto(rows, 0, 0, 'changed');
    expect(edited[0][0]).toBe('changed');
    expect(read[0][0]).toBe('a');
  });

  it('in loaded order with full rows: a list of its own sharing every row', () => {
    const rows = [
      ['a', 'b'],
      ['c', 'd'],
    ];
    const read = readBack(rows, [0, 1], true);
    expect(read).not.toBe(rows);
    expect(read[1]).toBe(rows[1]);
    rows[1] = ['edited', 'd'];
    expect(read[1]).toEqual(['c', 'd']);
  });
});

it('titles are letters, or the first row where it has a cell', () => {
  const rows = [
    ['id', '', 'price'],
    ['1', '2', '3', '4'],
  ];
  expect(columnTitles(rows, false)).toEqual(['A', 'B', 'C', 'D']);
  expect(columnTitles(rows, true)).toEqual(['id', 'B', 'price', 'D']);
});

it('column widths follow content within limits', () => {
  const [narrow, wide, capped] = columnWidths(
    [['a', 'x'.repeat(20), 'y'.repeat(400)]],
    ['A', 'B', 'C'],
  );
  expect(narrow).toBe(64);
  expect(wide).toBeGreaterThan(narrow);
  expect(capped).toBe(320);
});

it('pasted tab-separated lines fill cells from the focused one and add rows', () => {
  const rows = [
    ['a', 'b'],
    ['c', 'd'],
  ];
  expect(pasteInto(rows, 1, 1, 'x\ty\r\nz\n')).toEqual([
    ['a', 'b'],
    ['c', 'x', 'y'],
    ['', 'z'],
  ]);
  expect(rows[1]).toEqual(['c', 'd']);
});
