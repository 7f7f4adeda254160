import { describe, expect, it } from 'vitest';
import {
  isTableError,
  loadTableEngine,
  TableSession,
  type DisplayFlags,
  type TableData,
  type TableReply,
  type TableResult,
} from './table-engine';
import {
  HEAD_BYTES,
  align8,
  layoutRoom,
  packDiffInto,
  packLayoutRows,
  packRows,
  roomOf,
  type PackedTable,
} from './table-pack';
import { csvLayout } from './load/csv';
import { layoutRows } from './load/csv-layout';
import { resultHtml } from './result-html';
import { cellText } from './load/table';

const flags: DisplayFlags = { always_show_order: true, show_unchanged: true };

// Tables whose packed request must get the same answer as their JSON text.
const cases: [string, unknown[][], unknown[][]][] = [
  ['empty tables', [], []],
  ['one column', [['a'], ['b'], ['c']], [['a'], ['c']]],
  [
    'ragged rows: short ones padded, cells beyond the first row dropped',
    [['k', 'v'], ['1'], ['2', 'x', 'dropped']],
    [
      ['k', 'v'],
      ['1', 'y'],
      ['2', 'x', 'other'],
    ],
  ],
  [
    'typed cells as JSON writes them',
    [
      ['id', 'n', 'b', 'z'],
      [1, 0.1 + 0.2, true, null],
      [2, 1e21, false, NaN],
      [3, -0, true, Infinity],
    ],
    [
      ['id', 'n', 'b', 'z'],
      ['1', '0.30000000000000004', 'true', ''],
      [2, '1e+21', 'false', 'null'],
      [3, 0, 1, undefined],
    ],
  ],
  [
    'non-ASCII text, quotes and control characters',
    [
      ['"q"', 'a,b', 'Zürich→東京 😀'],
      ['\n\t\\', '', 'ß'],
    ],
    [
      ['"q"', 'a,b', 'Zürich→東京 😀!'],
      ['\n\t\\', '\u0000', 'ss'],
    ],
  ],
];

// Lone surrogates: the packed form keeps each one's own bytes, so the engine
// sees the same changes as through JSON (made texts then show one U+FFFD per byte).
const surrogateCases: [string, unknown[][], unknown[][]][] = [
  [
    'lone surrogates among ASCII cells stay apart',
    [
      ['k', 'v'],
      ['1', '\ud800'],
      ['2', 'x\udc00'],
    ],
    [
      ['k', 'v'],
      ['1', '\udbff'],
      ['2', 'x\udc00'],
    ],
  ],
  [
    'a surrogate pair split over two cells of a changed row',
    [
      ['k', 'v', 'w'],
      ['1', 'a\ud83d', '\ude00b'],
    ],
    [
      ['k', 'v', 'w'],
      ['1', 'a\ud83d', '\ude01b'],
    ],
  ],
];

describe('packed diff request', () => {
  it.each(cases)('%s', async (_, original, modified) => {
    const session = new TableSession(await loadTableEngine());
    const tables = { original: original as TableData, modified: modified as TableData };
    const json = session.answerJson({ type: 'diff', ...tables, flags });
    // The JSON form's HTML is the rows drawn from the binary reply.
    const shown = (reply: TableReply) =>
      isTableError(reply)
        ? reply
        : {
            html: resultHtml(reply),
            summary: reply.summary,
            output: reply.output.map((row) => row.map(cellText)),
          };
    // Packed by the session straight into engine memory.
    expect(shown(session.answer({ type: 'diff', ...tables, flags }))).toEqual(json);
    // The kept alignment is the packed one.
    expect(shown(session.answer({ type: 'render', flags: {} }))).toEqual(
      session.answerJson({ type: 'render', flags: {} }),
    );
    session.dispose();
  });

  it.each(surrogateCases)('%s', async (_, original, modified) => {
    const session = new TableSession(await loadTableEngine());
    const tables = { original: original as TableData, modified: modified as TableData };
    const json = session.answerJson({ type: 'diff', ...tables, flags }) as {
      output: string[][];
      summary: unknown;
    };
    const reply = session.answer({ type: 'diff', ...tables, flags }) as TableResult;
    expect(reply.summary).toEqual(json.summary);
    expect(reply.output.map((row) => row[1])).toEqual(json.output.map((row) => row[1]));
    session.dispose();
  });

  it('tables that are not arrays of scalars take no room: they go as JSON', () => {
    expect(roomOf([[{ a: 1 }]])).toBeNull();
    expect(roomOf(['row'])).toBeNull();
    expect(roomOf([[1n]])).toBeNull();
    expect(roomOf([['a', 1, true, null]])).toEqual({ rows: 1, cells: 4, text: 3 + 2 * 24 });
  });

  it('unchanged cells come back as the caller gave them, lone surrogates included', async () => {
    const session = new TableSession(await loadTableEngine());
    const odd = 'a\ud800b';
    const reply = session.answer({
      type: 'diff',
      original: [['k'], [odd], ['x']],
      modified: [['k'], [odd], ['y']],
      flags,
    });
    expect(isTableError(reply)).toBe(false);
    const output = (reply as Exclude<TableReply, { t: 'e' }>).output;
    expect(output.find((row) => row[0] === '1:1')).toEqual(['1:1', '', odd]);
  });

  it('a surrogate pair split over two cells: two different lone surrogates stay different', async () => {
    const original = [
      ['\ud83d', '\ude00'],
      ['1', '2'],
    ];
    const modified = [
      ['\ud83d', '\ude00'],
      ['1', '3'],
    ];
    const session = new TableSession(await loadTableEngine());
    const reply = session.answer({ type: 'diff', original, modified, flags });
    expect(isTableError(reply)).toBe(false);
    const output = (reply as Exclude<TableReply, { t: 'e' }>).output;
    expect(output.at(-1)).toEqual(['1:1', '->', '1', '2->3']);
    expect(output.find((row) => row[1] === '@@')).toEqual(['', '@@', '\ud83d', '\ude00']);
  });
});

describe('numbers in a packed table', () => {
  // Each cell's text as the engine reads it: UTF-16 lengths over ASCII bytes.
  const textsOf = (rows: unknown[][]) => {
    const packed = packRows(rows, 0, rows.length)!;
    const all = new TextDecoder().decode(packed.text);
    let at = 0;
    return Array.from(packed.codes, (n) => all.slice(at, (at += n)));
  };

  it('are written as JavaScript writes them', () => {
    const edges = [
      0,
      -0,
      1,
      -1,
      7,
      10,
      100,
      0.1,
      0.2,
      0.1 + 0.2,
      1.5,
      -2.25,
      1555.56,
      98.35,
      0.07,
      0.000001,
      1e-7,
      123456.789012,
      2 ** 50 - 1,
      2 ** 50,
      2 ** 53,
      1e21,
      1.7976931348623157e308,
      5e-324,
      9007199254740.99,
      0.1234567,
      4.35,
      1.005,
      1e15 + 0.3,
      // Scaled values on either side of 2^31, written in integers or in doubles.
      2147483647,
      2147483648,
      -2147483648,
      214748.3647,
      214748.3648,
      0.000012,
      1000000000,
      999999999,
    ];
    // Seeded sweep over integers, short decimals and full doubles of every size.
    let seed = 20261214;
    const next = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 2 ** 32;
    const swept = Array.from({ length: 20000 }, (_, i) => {
      const scale = 10 ** Math.floor(next() * 30 - 12);
      const raw = (next() - 0.5) * scale;
      return i % 3 === 0 ? raw : Math.round(raw * 10 ** (i % 8)) / 10 ** (i % 8);
    });
    const numbers = [...edges, ...swept];
    expect(textsOf([numbers])).toEqual(numbers.map(String));
  });
});

describe('a request packed into the room it guesses', () => {
  // The tables of a request packed by packDiffInto, read back by its head.
  const packInto = (original: unknown[][], modified: unknown[][]) => {
    const sizes: number[] = [];
    let buffer = new Uint8Array(0);
    const length = packDiffInto(original, modified, 0, (n) => {
      sizes.push(n);
      buffer = new Uint8Array(n);
      return buffer;
    });
    expect(length).not.toBeNull();
    const head = new DataView(buffer.buffer, 0, HEAD_BYTES);
    let at = HEAD_BYTES;
    const tables: PackedTable[] = [0, 1].map((i) => {
      const [rows, cells, textBytes, ascii] = [0, 4, 8, 12].map((o) =>
        head.getUint32(8 + 16 * i + o, true),
      );
      const codesAt = at + 4 * rows;
      const textAt = codesAt + 4 * cells;
      const table = {
        rowCells: new Int32Array(buffer.slice(at, codesAt).buffer),
        codes: new Int32Array(buffer.slice(codesAt, textAt).buffer),
        text: buffer.slice(textAt, textAt + textBytes),
        ascii: ascii === 1,
      };
      at = align8(textAt + textBytes);
      return table;
    });
    expect(length).toBe(at);
    return { tables, sizes };
  };
  const packedAlone = (rows: unknown[][]) => packRows(rows, 0, rows.length);

  // Every fourth row is sampled for the guess: long texts in the others outgrow it.
  const outgrowing = (wide: string) =>
    Array.from({ length: 4096 }, (_, r) => [r, r % 4 === 0 ? 'a' : wide.repeat(40), r / 7]);

  it.each([
    [
      'numbers JSON writes, more than one chunk of them in a row',
      [Array.from({ length: 9000 }, (_, i) => i / 7)],
    ],
    ['long texts the sampled rows do not have', outgrowing('ab')],
    ['non-ASCII texts the sampled rows do not have', outgrowing('é東')],
  ])('packs as into buffers of its own: %s', (_, rows) => {
    const modified = [['x', 'ü'], ...rows.slice(1)];
    const { tables } = packInto(rows, modified);
    expect(tables).toEqual([packedAlone(rows), packedAlone(modified)]);
  });

  // What packing must give, written plainly: JavaScript's text of each scalar as UTF-8.
  const expectedPacking = (rows: unknown[][]): PackedTable => {
    const texts = rows.flat().map((v) => {
      if (typeof v === 'string') return v;
      if (typeof v === 'boolean' || (typeof v === 'number' && Number.isFinite(v))) return String(v);
      return null;
    });
    const text = new TextEncoder().encode(texts.map((t) => t ?? '').join(''));
    return {
      rowCells: Int32Array.from(rows, (row) => row.length),
      codes: Int32Array.from(texts, (t) => (t === null ? -1 : t.length)),
      text,
      ascii: text.every((b) => b < 0x80),
    };
  };

  it('packs seeded tables of every kind of cell as JavaScript writes them', () => {
    let seed = 20261215;
    const next = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 2 ** 32;
    const words = ['', 'a', 'plain text', 'Zürich', '東京 x', '😀', 'a\tb', '"q"'];
    const cell = (): unknown => {
      const k = next();
      if (k < 0.3) return words[Math.floor(next() * words.length)];
      if (k < 0.45) return Math.floor((next() - 0.5) * 1e6);
      if (k < 0.6) return Math.round((next() - 0.5) * 1e6) / 100;
      if (k < 0.8) return (next() - 0.5) * 10 ** Math.floor(next() * 40 - 20); // most go to JSON
      if (k < 0.88) return next() < 0.5;
      return [null, undefined, NaN, Infinity, -0, 2 ** 53][Math.floor(next() * 6)];
    };
    for (const rowCount of [1, 40, 6000]) {
      const table = () =>
        Array.from({ length: rowCount }, () =>
          Array.from({ length: Math.floor(next() * 9) }, cell),
        );
      const [original, modified] = [table(), table()];
      expect(packInto(original, modified).tables, `${rowCount} rows`).toEqual([
        expectedPacking(original),
        expectedPacking(modified),
      ]);
    }
  });

  it('measures the tables and packs again when they outgrow the guess', () => {
    const rows = outgrowing('ab');
    const { sizes } = packInto(rows, rows);
    expect(sizes).toHaveLength(2);
    expect(sizes[1]).toBeGreaterThan(sizes[0]);
    expect(packInto([['a']], [[1]]).sizes).toHaveLength(1);
  });

  it('an object in a row is refused however far in it is', () => {
    const rows: unknown[][] = Array.from({ length: 3000 }, (_, r) => [r, 'x']);
    rows[2999][1] = { a: 1 };
    expect(packDiffInto(rows, [['a']], 0, (n) => new Uint8Array(n))).toBeNull();
    expect(packDiffInto([['a']], rows, 0, (n) => new Uint8Array(n))).toBeNull();
  });
});

describe('a CSV layout packed without making its rows', () => {
  it.each([
    ['plain text, ragged rows, empty cells', 'a,b,c\n1,,3\n4\n,,\nx,y,z,extra'],
    [
      'quoted cells: doubled quotes, line breaks, text after the quote',
      'k,v\n"a ""q""",b\n"x\ny",z\n"p"q,r',
    ],
    ['non-ASCII, first in a slice or later', 'Zürich,a\nb,東京\n😀,c\nd,e'],
    ['lone surrogates', 'a,\ud800\n\udc00,b\nc,d'],
  ])('packs as its rows do, however sliced: %s', (_, text) => {
    const layout = csvLayout(text);
    const rows = layoutRows(layout);
    expect(layoutRoom(layout)).toEqual(roomOf(rows));
    for (let from = 0; from <= rows.length; from++) {
      for (let to = from; to <= rows.length; to++) {
        expect(packLayoutRows(layout, from, to), `${from}..${to}`).toEqual(
          packRows(rows, from, to),
        );
      }
    }
  });
});
