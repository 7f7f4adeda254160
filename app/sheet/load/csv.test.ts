import { describe, expect, test } from 'vitest';
import { csvTextOfTable, parseCsv, readCsvBytes } from './csv';

describe('parseCsv', () => {
  test.each([
    [
      'plain rows',
      'a,b\n1,2',
      [
        ['a', 'b'],
        ['1', '2'],
      ],
    ],
    [
      'quoted comma and doubled quote',
      'x,"a, ""b"""\n1,2',
      [
        ['x', 'a, "b"'],
        ['1', '2'],
      ],
    ],
    [
      'line break inside quotes',
      'a,"line 1\nline 2"\n3,4',
      [
        ['a', 'line 1\nline 2'],
        ['3', '4'],
      ],
    ],
    [
      'CRLF records keep a lone LF in a field',
      'a,b\r\nc\nd,e\r\nf,g',
      [
        ['a', 'b'],
        ['c\nd', 'e'],
        ['f', 'g'],
      ],
    ],
    [
      'CR only',
      'a,b\rc,d',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
    ],
    [
      'a lone quote inside a field opens no section',
      'a,5" screen\r\nb,c',
      [
        ['a', '5" screen'],
        ['b', 'c'],
      ],
    ],
    [
      'line breaks inside quotes do not decide',
      '"x\ny",z\r\n1,2',
      [
        ['x\ny', 'z'],
        ['1', '2'],
      ],
    ],
    [
      'byte-order mark and outer white space',
      '\ufeff  a,b\n1,2  \n\n',
      [
        ['a', 'b'],
        ['1', '2'],
      ],
    ],
    [
      'inner spaces kept',
      ' a , b \n c , d ',
      [
        ['a ', ' b '],
        [' c ', ' d'],
      ],
    ],
    ['ragged rows', 'a,b,c\n1\n2,3,4,5', [['a', 'b', 'c'], ['1'], ['2', '3', '4', '5']]],
    ['empty line kept as one empty cell', 'a,b\n\nc,d', [['a', 'b'], [''], ['c', 'd']]],
    [
      'trailing delimiter gives an empty cell',
      'a,b,\n1,2,',
      [
        ['a', 'b', ''],
        ['1', '2', ''],
      ],
    ],
    [
      'numbers and dates stay text',
      'n,d\n007,2024-01-01',
      [
        ['n', 'd'],
        ['007', '2024-01-01'],
      ],
    ],
    ['missing closing quote takes the rest', 'a,"open\nb,c', [['a', 'open\nb,c']]],
    [
      'quote inside an unquoted field is literal',
      'a,b"c\n1,2',
      [
        ['a', 'b"c'],
        ['1', '2'],
      ],
    ],
    [
      'text after a closing quote is kept',
      '"ab"cd,e\n1,2',
      [
        ['abcd', 'e'],
        ['1', '2'],
      ],
    ],
  ])('%s', (_name, text, expected) => {
    expect(parseCsv(text)).toEqual(expected);
  });

  test.each([
    [
      'semicolon beats comma that does not qualify',
      'name;city\nAnn;Paris, France',
      [
        ['name', 'city'],
        ['Ann', 'Paris, France'],
      ],
    ],
    [
      'tab',
      'a\tb\n1\t2',
      [
        ['a', 'b'],
        ['1', '2'],
      ],
    ],
    [
      'pipe',
      'a|b|c\n1|2|3',
      [
        ['a', 'b', 'c'],
        ['1', '2', '3'],
      ],
    ],
    [
      'unit separator',
      'a\u001fb\n1\u001f2',
      [
        ['a', 'b'],
        ['1', '2'],
      ],
    ],
    ['no delimiter found: comma', 'alpha\nbeta;x\ngamma', [['alpha'], ['beta;x'], ['gamma']]],
    [
      'smaller variation wins',
      'a,b;c;d\ne,f,g;h;i\nj,k;l;m',
      [
        ['a,b', 'c', 'd'],
        ['e,f,g', 'h', 'i'],
        ['j,k', 'l', 'm'],
      ],
    ],
    [
      'equal variation: larger average wins',
      'a,b;c;d\ne,f;g;h',
      [
        ['a,b', 'c', 'd'],
        ['e,f', 'g', 'h'],
      ],
    ],
    [
      'full tie: the earlier candidate',
      'a,b;c\nd,e;f',
      [
        ['a', 'b;c'],
        ['d', 'e;f'],
      ],
    ],
    [
      'quoted delimiters do not count',
      '"a;b";c\n"d;e";f',
      [
        ['a;b', 'c'],
        ['d;e', 'f'],
      ],
    ],
  ])('delimiter: %s', (_name, text, expected) => {
    expect(parseCsv(text)).toEqual(expected);
  });

  test.each(['', '   \n\r\n\t '])('empty or white-space text %j gives no rows', (text) => {
    expect(parseCsv(text)).toEqual([]);
  });
});

describe('readCsvBytes', () => {
  test('UTF-8 with a byte-order mark', () => {
    const bytes = new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode('café,Ærø\n1,2')]);
    expect(readCsvBytes(bytes)).toEqual([
      ['café', 'Ærø'],
      ['1', '2'],
    ]);
  });

  test('bytes that are not UTF-8 read as Windows-1252', () => {
    expect(readCsvBytes(new Uint8Array([0x63, 0x61, 0x66, 0xe9, 0x2c, 0x78]))).toEqual([
      ['café', 'x'],
    ]);
  });

  test('UTF-16 little-endian text with its byte-order mark', () => {
    const text = '\ufeffname\tcity\r\nZoë\tÅrhus';
    const bytes = new Uint8Array(new Uint16Array([...text].map((c) => c.charCodeAt(0))).buffer);
    expect(readCsvBytes(bytes)).toEqual([
      ['name', 'city'],
      ['Zoë', 'Århus'],
    ]);
  });

  test('binary data is refused', () => {
    const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d]);
    expect(() => readCsvBytes(png)).toThrow();
  });

  test('a 0-byte file gives no rows', () => {
    expect(readCsvBytes(new Uint8Array())).toEqual([]);
  });
});

describe('csvTextOfTable', () => {
  test.each([
    [
      'plain',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
      'a,b\r\nc,d',
    ],
    ['typed and missing cells', [[1.5, true, null, false, 0]], '1.5,true,,false,0'],
    [
      'quotes and separators',
      [['a,b', 'say "hi"', 'x\ny', 'cr\r']],
      '"a,b","say ""hi""","x\ny","cr\r"',
    ],
    [
      'edge spaces and byte-order mark',
      [[' lead', 'trail ', 'in side', '\ufeffbom']],
      '" lead","trail ",in side,"\ufeffbom"',
    ],
    ['arrow kept', [['a->b']], 'a->b'],
    ['no rows', [], ''],
  ])('%s', (_name, table, text) => {
    expect(csvTextOfTable(table)).toBe(text);
  });

  test('text written and parsed again gives the table back', () => {
    const table = [
      ['id', 'note, with comma', 'x'],
      ['1', 'multi\r\nline "quoted"', ''],
      ['2', ' padded ', 'z'],
    ];
    expect(parseCsv(csvTextOfTable(table))).toEqual(table);
  });
});

test('a 1,000,000-cell file reads whole', () => {
  const line = (r: number) =>
    Array.from({ length: 20 }, (_, c) => (c === 7 ? `"q,${r}"` : `${r}-${c}`)).join(',');
  const text = Array.from({ length: 50000 }, (_, r) => line(r)).join('\r\n');
  const table = parseCsv(text);
  expect(table.length).toBe(50000);
  expect(table.every((row) => row.length === 20)).toBe(true);
  expect(table[49999]).toEqual(
    line(49999)
      .replace('"q,49999"', 'q;49999')
      .split(',')
      .map((v) => v.replace(';', ',')),
  );
});
