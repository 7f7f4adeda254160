import { describe, expect, it } from 'vitest';
import {
  loadTableEngine,
  TableDiffClient,
  TableSession,
  type DisplayFlags,
  type TableData,
  type WorkerLike,
} from '../table-engine';
import { encodeDiffRequest } from './request-bytes';

const flags: DisplayFlags = { always_show_order: true, ignore_case: false };

const joined = (parts: Uint8Array[]) =>
  new TextDecoder().decode(Buffer.concat(parts.map((p) => Buffer.from(p))));

const cases: [string, TableData, TableData, number][] = [
  ['empty tables', [], [], 3],
  ['one row per part', [['a'], ['b'], ['c']], [['a'], ['c']], 1],
  [
    'parts that do not divide the rows',
    [
      ['1', '2'],
      ['3', '4'],
      ['5', '6'],
    ],
    [['x']],
    2,
  ],
  [
    'quotes, commas, non-ASCII text and typed cells',
    [
      ['"q"', 'a,b', 'Zürich→東京 😀'],
      [1.5, true, null],
    ],
    [
      ['\n\t\\', '', 0],
      [-2, false, 'ß'],
    ],
    1,
  ],
];

describe('encoded diff request', () => {
  it.each(cases)('%s: the parts join to the JSON request', async (_, original, modified, per) => {
    const parts = await encodeDiffRequest(original, modified, flags, per);
    expect(joined(parts)).toBe(JSON.stringify({ type: 'diff', original, modified, flags }));
  });

  it('the engine answers the encoded request as it answers the plain one', async () => {
    const original = [
      ['id', 'city'],
      ['1', 'Rome'],
      ['2', 'Oslo'],
      ['3', 'Zürich'],
    ];
    const modified = [
      ['id', 'city'],
      ['1', 'Milan'],
      ['3', 'Zürich'],
      ['4', 'Bern'],
    ];
    const session = new TableSession(await loadTableEngine());
    const plain = session.answer({ type: 'diff', original, modified, flags });
    const encoded = await encodeDiffRequest(original, modified, flags, 1);
    expect(session.answer({ type: 'diff', encoded })).toEqual(plain);
    expect(session.answer({ type: 'render', flags })).toEqual(plain);
    session.dispose();
  });

  it('the client hands the parts over instead of copying them', async () => {
    const posted: { message: unknown; transfer?: Transferable[] }[] = [];
    const worker: WorkerLike = {
      postMessage: (message, transfer) => posted.push({ message, transfer }),
      addEventListener: () => {},
    };
    const encoded = await encodeDiffRequest([['a']], [['b']], flags, 1);
    void new TableDiffClient(worker).request({ type: 'diff', encoded });
    expect(posted[0].transfer).toEqual(encoded.map((p) => p.buffer));
  });
});
