import { describe, expect, it } from 'vitest';
import {
  isTableError,
  loadTableEngine,
  TableDiffClient,
  TableSession,
  type DisplayFlags,
  type TableData,
  type TableReply,
  type TableResult,
  type WorkerLike,
} from '../table-engine';
import { packedTransfer } from '../table-pack';
import { htmlWithCharacters } from '../table-reply';
import { packDiffRequest } from './request-bytes';

const flags: DisplayFlags = { always_show_order: true, show_unchanged: true };

// Tables whose packed request must get the same answer as their JSON text.
const cases: [string, unknown[][], unknown[][], number][] = [
  ['empty tables', [], [], 3],
  ['one row per step', [['a'], ['b'], ['c']], [['a'], ['c']], 1],
  [
    'ragged rows: short ones padded, cells beyond the first row dropped',
    [['k', 'v'], ['1'], ['2', 'x', 'dropped']],
    [
      ['k', 'v'],
      ['1', 'y'],
      ['2', 'x', 'other'],
    ],
    2,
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
    2,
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
    1,
  ],
];

describe('packed diff request', () => {
  it.each(cases)('%s', async (_, original, modified, per) => {
    const session = new TableSession(await loadTableEngine());
    const tables = { original: original as TableData, modified: modified as TableData };
    const json = session.answerJson({ type: 'diff', ...tables, flags }) as TableResult;
    const plain = { ...json, html: json.html && htmlWithCharacters(json.html) };
    const packed = await packDiffRequest(tables.original, tables.modified, flags, per);
    expect(packed).not.toBeNull();
    const shown = (reply: TableReply) => ({
      ...reply,
      html: htmlWithCharacters((reply as TableResult).html),
    });
    expect(shown(session.answer({ type: 'diff', packed, tables }))).toEqual(plain);
    // The kept alignment is the packed one.
    expect(shown(session.answer({ type: 'render', flags: {} }))).toEqual(
      session.answerJson({ type: 'render', flags: {} }),
    );
    session.dispose();
  });

  it('tables that are not arrays of scalars are not packed', async () => {
    expect(await packDiffRequest([[{ a: 1 }]] as unknown as TableData, [], flags)).toBeNull();
    expect(await packDiffRequest(['row'] as unknown as TableData, [], flags)).toBeNull();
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
    const packed = await packDiffRequest(original, modified, flags);
    const session = new TableSession(await loadTableEngine());
    const reply = session.answer({ type: 'diff', packed, tables: { original, modified } });
    expect(isTableError(reply)).toBe(false);
    const output = (reply as Exclude<TableReply, { t: 'e' }>).output;
    expect(output.at(-1)).toEqual(['1:1', '->', '1', '2->3']);
    expect(output.find((row) => row[1] === '@@')).toEqual(['', '@@', '\ud83d', '\ude00']);
  });

  it('the client hands the packed buffers over and keeps the tables on its side', async () => {
    const posted: { message: Record<string, unknown>; transfer?: Transferable[] }[] = [];
    const worker: WorkerLike = {
      postMessage: (message, transfer) =>
        posted.push({ message: message as Record<string, unknown>, transfer }),
      addEventListener: () => {},
    };
    const tables = { original: [['a']], modified: [['b']] };
    const packed = (await packDiffRequest(tables.original, tables.modified, flags, 1))!;
    const buffers = packedTransfer(packed);
    void new TableDiffClient(worker).request({ type: 'diff', packed, tables });
    expect(posted[0].transfer).toEqual(buffers);
    expect(Object.keys(posted[0].message).sort()).toEqual(['id', 'packed', 'type']);
  });
});
