import { readFileSync } from 'node:fs';
import { describe, expect, test, vi } from 'vitest';
import { serialDateText } from './serial-date';
import { readSideFile, decodeShare, encodeShare } from './side-file';
import { readWorkbook } from './read-workbook';
import { sheetTable, workbookHasFormulas, type SheetWorkbook } from './workbook';

const fixture = (name: string) =>
  new Uint8Array(readFileSync(new URL(`../fixtures/${name}`, import.meta.url)));
const noPassword = async () => null;

async function open(name: string, bytes = fixture(name)): Promise<SheetWorkbook> {
  const read = await readWorkbook(name, bytes, noPassword);
  if (read.kind !== 'opened') throw new Error(`could not open ${name}`);
  return read.workbook;
}

describe('serialDateText', () => {
  test.each([
    [45292.5, false, '2024-01-01 12:00'],
    [0.75, false, '18:00'],
    [0.5, false, '12:00'],
    [45292, false, '2024-01-01'],
    [45291.99999537, false, '2024-01-01'],
    [45292 + 61 / 86400, false, '2024-01-01 00:01:01'],
    [1, false, '1900-01-01'],
    [59, false, '1900-02-28'],
    [60, false, '1900-02-29'],
    [61, false, '1900-03-01'],
    [1, true, '1904-01-02'],
    [43830.25, true, '2024-01-01 06:00'],
  ])('%d (1904: %s) is %s', (serial, date1904, text) => {
    expect(serialDateText(serial, date1904)).toBe(text);
  });
});

describe('sheet tables of real workbooks', () => {
  // Written from one flat OpenDocument source by LibreOffice (see ../fixtures/make_fixtures.py).
  const typedValues = [
    ['Name', 'Count', 'Flag', 'When', 'Time', 'Stamp', 'Total'],
    ['Ann', 3, 1, '2024-01-01', '12:00', '2024-01-01 12:00', 6],
    ['', '', '', '', '', '', ''],
    [expect.stringMatching(/^ spaced/), 2.5, 0, '1900-03-01', '18:30:15', '2024-02-29', 5.5],
    ['Merged', '', '', 'after merge', '', '', ''],
  ];

  test.each(['typed.xlsx', 'typed.xls', 'typed.ods'])(
    '%s: values, dates, blank and hidden rows, merges',
    async (name) => {
      const workbook = await open(name);
      expect(workbook.sheetNames).toEqual(['Typed', 'Second']);
      expect(sheetTable(workbook, 0, false)).toEqual(typedValues);
      expect(workbookHasFormulas(workbook)).toBe(true);
    },
  );

  test.each(['typed.xlsx', 'typed.xls', 'typed.ods'])(
    '%s: formulas as "=" text when asked',
    async (name) => {
      const table = sheetTable(await open(name), 0, true);
      expect(table[1][6]).toBe('=B2*2');
      expect(table[3][6]).toBe('=SUM(B2:B4)');
      expect(table[1][1]).toBe(3);
    },
  );

  test('another sheet, and the first when the index is out of range', async () => {
    const workbook = await open('typed.xlsx');
    expect(sheetTable(workbook, 1, false)).toEqual([
      ['x', 'y'],
      [1, 2],
    ]);
    expect(sheetTable(workbook, 7, false)[0][0]).toBe('Name');
  });

  test('booleans, error cells, number formats that are not dates, rounding into the next day', async () => {
    const workbook = await open('cells-1900.xlsx');
    expect(sheetTable(workbook, 0, false)).toEqual([
      ['yes', true, false, '', 1234.5],
      ['round up', '2024-01-01', '18:00', '2024-01-01 12:00', '1900-02-29'],
    ]);
    expect(workbookHasFormulas(workbook)).toBe(false);
  });

  test('the 1904 date system', async () => {
    expect(sheetTable(await open('cells-1904.xlsx'), 0, false)).toEqual([
      ['day', '1904-01-02', '2024-01-01 06:00'],
    ]);
  });

  test('an empty sheet gives no rows', async () => {
    expect(sheetTable(await open('empty-sheet.xlsx'), 0, false)).toEqual([]);
  });
});

describe('readSideFile', () => {
  const options = { compareFormulas: false, askPassword: noPassword };
  const text = (s: string) => new TextEncoder().encode(s);
  const garbage = new Uint8Array(512).map((_, i) => (i * 7919 + 3) % 256);

  test.each([
    ['csv', 'empty.csv', new Uint8Array(), []],
    [
      'csv',
      'dates.csv',
      text('d,n\n2024-01-02,007'),
      [
        ['d', 'n'],
        ['2024-01-02', '007'],
      ],
    ],
    [
      'excel',
      'dates.csv',
      text('d,n\nZoë,007'),
      [
        ['d', 'n'],
        ['Zoë', 7],
      ],
    ],
    [
      'excel',
      'typed.csv',
      text('d,n,b\n1/2/2024,1e3,TRUE'),
      [
        ['d', 'n', 'b'],
        ['2024-01-02', 1000, true],
      ],
    ],
    [
      'excel',
      'unicode.txt',
      new Uint8Array(
        new Uint16Array([...'\ufeffa\tb\r\nZoë\t2'].map((c) => c.charCodeAt(0))).buffer,
      ),
      [
        ['a', 'b'],
        ['Zoë', 2],
      ],
    ],
  ] as const)('%s route reads %s', async (tool, name, bytes, table) => {
    expect(await readSideFile(tool, name, bytes, options)).toEqual({
      kind: 'loaded',
      table,
      workbook: tool === 'excel' ? expect.anything() : null,
    });
  });

  test.each([
    ['csv', 'photo.csv', garbage, 'Could not read photo.csv as CSV.'],
    ['excel', 'photo.csv', garbage, 'Could not read photo.csv as a spreadsheet.'],
    ['excel', 'empty.xlsx', new Uint8Array(), 'Could not read empty.xlsx as a spreadsheet.'],
    [
      'excel',
      'broken.xlsx',
      fixture('typed.xlsx').slice(0, 900),
      'Could not read broken.xlsx as a spreadsheet.',
    ],
    ['excel', 'noise.xlsx', garbage, 'Could not read noise.xlsx as a spreadsheet.'],
    [
      'excel',
      'damaged.xls',
      new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, ...garbage]),
      'Could not read damaged.xls as a spreadsheet.',
    ],
    [
      'excel',
      'cut.xls',
      fixture('typed.xls').slice(0, 2000),
      'Could not read cut.xls as a spreadsheet.',
    ],
  ] as const)('%s route refuses %s', async (tool, name, bytes, message) => {
    expect(await readSideFile(tool, name, bytes, options)).toEqual({ kind: 'failed', message });
  });

  test('formulas are read when asked', async () => {
    const read = await readSideFile('excel', 'typed.xlsx', fixture('typed.xlsx'), {
      ...options,
      compareFormulas: true,
    });
    expect(read.kind === 'loaded' && read.table[1][6]).toBe('=B2*2');
  });
});

describe('encrypted workbooks', () => {
  // Agile encryption, password "open sesame".
  const encrypted = () =>
    new Uint8Array(readFileSync(new URL('../../office/fixtures/agile-sha1.xlsx', import.meta.url)));

  test('asks again after a wrong password, then opens', async () => {
    const ask = vi.fn().mockResolvedValueOnce('wrong').mockResolvedValueOnce('open sesame');
    const read = await readWorkbook('budget.xlsx', encrypted(), ask);
    expect(ask.mock.calls).toEqual([
      ['budget.xlsx', false],
      ['budget.xlsx', true],
    ]);
    expect(read.kind === 'opened' && read.workbook.sheetNames).toEqual(['Budget']);
  });

  test('cancelling ends quietly', async () => {
    expect(
      await readSideFile('excel', 'budget.xlsx', encrypted(), {
        compareFormulas: false,
        askPassword: noPassword,
      }),
    ).toEqual({
      kind: 'cancelled',
    });
  });

  test('a damaged encrypted package fails with the password message', async () => {
    const bytes = encrypted().slice(0, 700);
    const read = await readWorkbook('budget.xlsx', bytes, async () => 'open sesame');
    expect(read).toEqual({
      kind: 'failed',
      message:
        'budget.xlsx is password-protected. Open it, remove the password, save a copy and add that instead.',
    });
  });

  test('the same bytes under another extension never ask', async () => {
    const ask = vi.fn(noPassword);
    await readWorkbook('budget.xls', encrypted(), ask);
    expect(ask).not.toHaveBeenCalled();
  });
});

describe('share text', () => {
  test.each([
    [
      'csv',
      'a,b\r\n1,"x,y"',
      [
        ['a', 'b'],
        ['1', 'x,y'],
      ],
    ],
    ['excel', '[["a",1,true],[null]]', [['a', 1, true], [null]]],
  ] as const)('%s share text round trip', (tool, text, table) => {
    expect(decodeShare(tool, text)).toEqual(table);
    expect(encodeShare(tool, decodeShare(tool, text))).toBe(text);
  });

  test.each(['', 'not json', '{"a":1}', '[["a"],"b"]', '[1,2]'])(
    'excel share %j that is no table gives the starter table',
    (text) => {
      const table = decodeShare('excel', text);
      expect(table.length).toBe(40);
      expect(table.every((row) => row.length === 12 && row.every((c) => c === ''))).toBe(true);
    },
  );
});
