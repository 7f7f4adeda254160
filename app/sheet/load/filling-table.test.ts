import { describe, expect, test, vi } from 'vitest';
import { detectHeaderRow } from '../prepare/header-row';
import { pasteInto, readBack, shownOrder, widestRow } from '../tool/grid/grid-model';
import { csvLayout, parseCsv } from './csv';
import {
  cellReader,
  fillingTable,
  pauseFilling,
  pendingLayout,
  rowOf,
  tableFacts,
  tableFilled,
  tableFilledLater,
  wholeTable,
} from './filling-table';
import { tableHasContent } from './table';

/** A filling table of the text with only its first `firstRows` rows made, and no background steps yet. */
function filling(text: string, firstRows: number) {
  return fillingTable(csvLayout(text), { firstRows });
}

// Title and blank lines first, content only further down: the facts must come from every
// row, not from the rows made so far.
const LATE = ',,\n,,\n,,\ntitle,,\n' + 'a,b,c\n1,2,3\n4,5,6\n7,8,9,10';

describe('a table whose rows are still coming', () => {
  test('has every row, in order, once it is filled in steps', async () => {
    const text = 'h1,h2\n1,"2,""x"""\n3\n"4\n5",6\n\n7,8';
    const table = filling(text, 1);
    expect(await tableFilled(table)).toBe(table);
    expect(table).toEqual(parseCsv(text));
  });

  test('makes a row asked for out of turn, and the steps keep it', async () => {
    const table = filling('a\nb\nc\nd', 1);
    const third = rowOf(table, 2);
    expect(third).toEqual(['c']);
    await tableFilled(table);
    expect(table[2]).toBe(third);
    expect(table).toEqual([['a'], ['b'], ['c'], ['d']]);
    expect(rowOf(table, 9)).toEqual([]);
  });

  test('wholeTable makes every missing row at once', () => {
    const table = filling(LATE, 2);
    expect(wholeTable(table)).toEqual(parseCsv(LATE));
  });

  test.each([
    ['content only after the rows made', LATE, 2],
    ['no content at all', ' , \n\t,\n,', 1],
    ['a quoted cell of spaces is empty, a non-breaking space too', '" ",\u00a0\n,\n,', 1],
    ['text after a first white-space character counts', ',  x\n,\ty\n,\u00a0z\n,"""q"""', 1],
  ])('answers as the whole table would: %s', (_name, text, firstRows) => {
    const whole = parseCsv(text);
    const table = filling(text, firstRows);
    expect(tableFacts(table)).toBeDefined();
    expect(tableHasContent(table)).toBe(tableHasContent(whole));
    expect(detectHeaderRow(table)).toBe(detectHeaderRow(whole));
    expect(widestRow(table)).toBe(widestRow(whole));
  });

  test('late content gives the header row found further down', () => {
    expect(detectHeaderRow(filling(LATE, 1))).toBe(5);
  });

  test('the grid reads, sorts and pastes into every row, not the placeholders', () => {
    const whole = parseCsv(LATE);
    const order = [...whole.keys()];
    expect(readBack(filling(LATE, 1), order, false)).toEqual(readBack(whole, order, false));
    const sort = { column: 0, direction: 'desc' } as const;
    expect(shownOrder(filling(LATE, 1), false, sort)).toEqual(shownOrder(whole, false, sort));
    expect(pasteInto(filling(LATE, 1), 0, 0, 'x\ty')).toEqual(pasteInto(whole, 0, 0, 'x\ty'));
  });

  test.each([false, true])(
    'a full-width table read back in loaded order is the table itself, rows still to come included (titles shown: %s)',
    (titles) => {
      const text = 'a,b\n1,2\n3,4\n5,6';
      const order = titles ? [1, 2, 3] : [0, 1, 2, 3];
      const table = filling(text, 1);
      expect(readBack(table, order, titles)).toBe(table);
      expect(pendingLayout(table)).not.toBeNull();
      const ragged = filling(LATE, 1);
      const back = readBack(ragged, [...parseCsv(LATE).keys()].slice(titles ? 1 : 0), titles);
      expect(back).not.toBe(ragged);
      expect(back).toEqual(readBack(parseCsv(LATE), [...parseCsv(LATE).keys()], false));
    },
  );

  test('cells are read from the layout without making rows, as the rows would give them', () => {
    const whole = parseCsv(LATE);
    const table = filling(LATE, 2);
    const read = cellReader(table);
    for (let r = 0; r <= whole.length; r++)
      for (let c = 0; c <= 4; c++) expect(read(r, c), `${r},${c}`).toBe(whole[r]?.[c]);
    expect(pendingLayout(table)).not.toBeNull();
    expect(table.at(-1)).not.toEqual(whole.at(-1));
  });

  test.each([
    [
      'inserted, changed and moved lines',
      'id,v\n1,a\n"2\n2",""b""\n3,c',
      'id,v\n0,z\n3,c\n"2\n2",""b""\n1,A',
    ],
    ['a line split by another delimiter', 'h;k\na;b\nc;d\n', 'p,q\na;b\nr,s'],
    ['the same lines with other line breaks', 'a,b\r\n"x\ny",z\r\n1,2', 'a,b\n"x\ny",z\n1,2'],
  ])('a second table read alike shares the rows of equal lines: %s', async (_name, one, two) => {
    const first = filling(one, 1);
    const second = filling(two, 1);
    await Promise.all([tableFilled(first), tableFilled(second)]);
    expect(first).toEqual(parseCsv(one));
    expect(second).toEqual(parseCsv(two));
    const layouts = [csvLayout(one), csvLayout(two)];
    const lines = layouts.map((l) =>
      [...l.lineEnds].map(
        (end, r) => `${l.dialect}|${l.text.slice(r ? l.lineEnds[r - 1] : 0, end)}`,
      ),
    );
    for (const [r, line] of lines[1].entries()) {
      const twin = lines[0].indexOf(line);
      if (twin >= 0) expect(second[r]).toBe(first[twin]);
      else expect(first).not.toContain(second[r]);
    }
  });

  test('a table waited for fills even when idle turns never come', async () => {
    const never = new Promise<void>(() => {});
    vi.stubGlobal('scheduler', { postTask: () => never });
    try {
      const table = filling('a\nb\nc', 1);
      expect(await tableFilled(table)).toEqual([['a'], ['b'], ['c']]);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  test('background steps wait while paused; a table waited for still fills', async () => {
    const turns = () => new Promise((done) => setTimeout(done, 30));
    const release = pauseFilling();
    try {
      const idle = filling('a\nb\nc', 1);
      const waited = filling('x\ny\nz', 1);
      await turns();
      expect(pendingLayout(idle)).not.toBeNull();
      expect(await tableFilled(waited)).toEqual([['x'], ['y'], ['z']]);
      await turns();
      expect(pendingLayout(idle)).not.toBeNull();
      release();
      expect(await tableFilledLater(idle)).toEqual([['a'], ['b'], ['c']]);
    } finally {
      release();
    }
  });

  test('other tables have no facts and are filled already', async () => {
    const table = [['a']];
    expect(tableFacts(table)).toBeUndefined();
    expect(await tableFilled(table)).toBe(table);
    expect(wholeTable(table)).toBe(table);
  });
});
