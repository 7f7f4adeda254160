import ExcelJS from 'exceljs';
import * as XLSX from '@e965/xlsx';
import { beforeAll, describe, expect, test } from 'vitest';
import {
  isTableError,
  loadTableEngine,
  TableSession,
  type TableData,
  type TableResult,
} from '../table-engine';
import { shownResultHtml } from '../result-html';
import { parseCsv } from '../load/csv';
import { exportSheet } from './formats';
import { styledCellTable, type StyledCell } from './styled-cells';

const FLAGS = {
  always_show_order: true,
  never_show_order: false,
  always_show_header: true,
  ignore_case: false,
  ignore_whitespace: false,
  show_unchanged: false,
  show_unchanged_columns: false,
};

let session: TableSession;
beforeAll(async () => {
  session = new TableSession(await loadTableEngine());
});

function compare(original: TableData, modified: TableData): TableResult {
  const reply = session.answer({ type: 'diff', original, modified, flags: FLAGS });
  if (isTableError(reply)) throw new Error(reply.d);
  return reply;
}

// One added row, one removed row, one changed cell, one added column; "a<b" needs escaping.
const ORIGINAL = [
  ['id', 'name', 'city'],
  ['1', 'Ann', 'Oslo'],
  ['2', 'Bo', 'Rome'],
  ['3', 'Cy', 'a<b & c'],
  ['4', 'Di', 'Kyiv'],
];
const MODIFIED = [
  ['id', 'name', 'city', 'zip'],
  ['1', 'Ann', 'Oslo', ''],
  ['3', 'Cy', 'a<b & d', ''],
  ['4', 'Di', 'Kyiv', ''],
  ['5', 'Ed', 'Lima', '150'],
];

const find = (rows: StyledCell[][], value: string) => rows.flat().find((c) => c.value === value);

describe('styledCellTable', () => {
  test('values and styles of each kind of cell', () => {
    const rows = styledCellTable(shownResultHtml(compare(ORIGINAL, MODIFIED)));
    expect(rows.every((r) => r.length === rows[0].length)).toBe(true);
    expect(rows.flat().some((c) => c.value === '@:@' || c.value === '!' || c.value === '@@')).toBe(
      false,
    );
    expect(find(rows, 'a<b & c→a<b & d')).toEqual({
      value: 'a<b & c→a<b & d',
      backgroundColor: '#ffe9a8',
      fontWeight: 'bold',
    });
    expect(find(rows, 'Ed')).toEqual({ value: 'Ed', backgroundColor: '#c0e4d9' });
    expect(find(rows, 'Bo')).toEqual({ value: 'Bo', backgroundColor: '#ffd4d9' });
    expect(find(rows, 'Added')).toEqual({ value: 'Added' });
    expect(find(rows, 'zip')).toEqual({
      value: 'zip',
      backgroundColor: '#f9f9fb',
      textColor: '#5b6472',
      fontWeight: 'bold',
    });
    expect(find(rows, '-:4')).toEqual({
      value: '-:4',
      backgroundColor: '#f9f9fb',
      textColor: '#5b6472',
    });
  });

  test.each([
    [
      'moved row',
      '<tr class="move"><td class="index">1:2</td><td>:</td><td>x</td></tr>',
      { value: 'x', backgroundColor: '#ffe9a8' },
    ],
    [
      'gap row',
      '<tr class="gap"><td class="index"></td><td>...</td><td>...</td></tr>',
      { value: '...', textColor: '#5b6472' },
    ],
    ['plain cell', '<tr><td class="index">1:1</td><td></td><td> y </td></tr>', { value: 'y' }],
    [
      'entities and inner marks',
      '<tr><td class="index">1:1</td><td></td><td>a &amp;&#233; <mark>z</mark></td></tr>',
      { value: 'a &é z' },
    ],
  ])('%s', (_name, html, cell) => {
    expect(styledCellTable(`<table><tbody>${html}</tbody></table>`)[0][1]).toEqual(cell);
  });
});

describe('exports', () => {
  test('CSV keeps "->" and every output row', async () => {
    const result = compare(ORIGINAL, MODIFIED);
    const file = await exportSheet('csv', result);
    expect(file.fileName).toBe('comparison.csv');
    expect(file.blob.type).toBe('text/csv');
    const text = await file.blob.text();
    expect(text).toContain('a<b & c->a<b & d');
    expect(text).not.toContain('→');
    expect(parseCsv(text)).toEqual(result.output);
  });

  test("typed cells (a workbook's numbers and booleans) are written as the table shows them", async () => {
    const result = compare(
      [
        ['id', 'price', 'ok'],
        [1, 2.5, true],
        [2, 1e21, false],
        [3, NaN, null],
      ],
      [
        ['id', 'price', 'ok'],
        [1, 2.5, true],
        [2, 7, false],
        [3, NaN, null],
      ],
    );
    const csv = await (await exportSheet('csv', result)).blob.text();
    expect(parseCsv(csv).slice(-3)).toEqual([
      ['1:1', '', '1', '2.5', 'true'],
      ['2:2', '->', '2', '1e+21->7', 'false'],
      ['3:3', '', '3', '', ''],
    ]);
    const html = await (await exportSheet('html', result)).blob.text();
    expect(html).toContain('<td>2.5</td><td>true</td>');
    // A number that is not finite is compared and shown as an empty cell.
    expect(html).toContain('<td>3</td><td></td><td></td>');
  });

  test('.xlsx: one sheet "Comparison" with text values, fills, colours and weight', async () => {
    const file = await exportSheet('xlsx', compare(ORIGINAL, MODIFIED));
    expect(file.fileName).toBe('comparison.xlsx');
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(await file.blob.arrayBuffer());
    expect(book.worksheets.map((s) => s.name)).toEqual(['Comparison']);
    const cells = new Map<string, ExcelJS.Cell>();
    book.worksheets[0].eachRow((row) =>
      row.eachCell((cell) => cells.set(String(cell.value), cell)),
    );
    const fill = (v: string) =>
      (cells.get(v)?.fill as ExcelJS.FillPattern | undefined)?.fgColor?.argb;
    expect(fill('a<b & c→a<b & d')).toBe('FFFFE9A8');
    expect(cells.get('a<b & c→a<b & d')?.font?.bold).toBe(true);
    expect(fill('Ed')).toBe('FFC0E4D9');
    expect(fill('Bo')).toBe('FFFFD4D9');
    expect(fill('city')).toBe('FFF9F9FB');
    expect(cells.get('city')?.font).toMatchObject({ bold: true, color: { argb: 'FF5B6472' } });
    expect(cells.get('150')?.value).toBe('150');
  });

  test('.xlsx of two equal tables holds the header row only', async () => {
    const file = await exportSheet('xlsx', compare(ORIGINAL, ORIGINAL));
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(await file.blob.arrayBuffer());
    const values: unknown[] = [];
    book.worksheets[0].eachRow((row) => values.push((row.values as unknown[]).slice(1)));
    expect(values.length).toBe(1);
    expect(values[0]).toEqual(expect.arrayContaining(['id', 'name']));
  });

  test('.ods: one sheet "Comparison" with the values', async () => {
    const result = compare(ORIGINAL, MODIFIED);
    const file = await exportSheet('ods', result);
    expect(file.fileName).toBe('comparison.ods');
    expect(file.blob.type).toBe('application/vnd.oasis.opendocument.spreadsheet');
    const book = XLSX.read(new Uint8Array(await file.blob.arrayBuffer()), { type: 'array' });
    expect(book.SheetNames).toEqual(['Comparison']);
    const rows = XLSX.utils.sheet_to_json<string[]>(book.Sheets.Comparison, {
      header: 1,
      defval: '',
      raw: false,
    });
    expect(rows).toEqual(
      styledCellTable(shownResultHtml(result)).map((r) => r.map((c) => c.value)),
    );
  });

  test('HTML: standalone page with the table, styles and a linked address', async () => {
    const result = compare(ORIGINAL, MODIFIED);
    const date = new Date(2026, 0, 2, 3, 4, 5);
    const file = await exportSheet('html', result, {
      address: 'https://juxtra.app/csv/?a="b"',
      date,
    });
    expect(file.fileName).toBe('comparison.html');
    const page = await file.blob.text();
    expect(page.startsWith('<!doctype html>')).toBe(true);
    expect(page).toContain('<meta charset="utf-8"><title>juxtra.app</title>');
    expect(page).toContain(`<div class="tabxHTML">${shownResultHtml(result)}</div>`);
    expect(page).toContain('→');
    expect(page).toContain(
      `Generated at <a href="https://juxtra.app/csv/?a=&quot;b&quot;">https://juxtra.app/csv/?a=&quot;b&quot;</a> on ${date.toLocaleString()}`,
    );
    for (const rule of [
      '#c0e4d9',
      '#ffd4d9',
      '#ffe9a8',
      '#6b4e00',
      '#e2e5ea',
      'tr.index{display:none}',
    ]) {
      expect(page).toContain(rule);
    }
  });

  test.each([undefined, 'javascript:alert(1)'])(
    'HTML without a web address (%s) names the product',
    async (address) => {
      const page = await (
        await exportSheet('html', compare(ORIGINAL, MODIFIED), { address })
      ).blob.text();
      expect(page).toContain('Generated by Juxtra on');
      expect(page).not.toContain('<a href');
    },
  );
});

describe('formula text stays text', () => {
  const original = [
    ['id', 'f'],
    ['1', '=SUM(A1:A2)'],
    ['2', 'x'],
  ];
  const modified = [
    ['id', 'f'],
    ['1', '=SUM(A1:A2)'],
    ['2', '=HYPERLINK("http://e.test","y")'],
  ];

  test('.xlsx', async () => {
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(
      await (await exportSheet('xlsx', compare(original, modified))).blob.arrayBuffer(),
    );
    const values: unknown[] = [];
    book.worksheets[0].eachRow((row) => row.eachCell((cell) => values.push(cell.value)));
    expect(values).toContain('x→=HYPERLINK("http://e.test","y")');
    expect(values.every((v) => typeof v === 'string')).toBe(true);
  });

  test('.ods', async () => {
    const file = await exportSheet('ods', compare(original, modified));
    const book = XLSX.read(new Uint8Array(await file.blob.arrayBuffer()), {
      type: 'array',
      cellFormula: true,
    });
    const cells = Object.entries(book.Sheets.Comparison).filter(([k]) => !k.startsWith('!'));
    expect(cells.some(([, c]) => (c as XLSX.CellObject).f)).toBe(false);
  });
});
