import { describe, expect, it, vi } from 'vitest';
import { SliceRouter } from './slice-router';
import {
  loadTableEngine,
  TableDiffClient,
  TableSession,
  type DiffStream,
  type DisplayFlags,
  type SliceMessage,
  type TableData,
  type WorkerLike,
} from './table-engine';
import { packFlags, packLayoutRows, packRows, roomOf, type TableRoom } from './table-pack';
import { resolveReply, type EncodedReply } from './table-reply';
import { SheetComparer } from './prepare/compare';
import { defaultPrepareOptions } from './prepare/prepare';
import { csvLayout, parseCsv } from './load/csv';
import { fillingTable, pendingLayout } from './load/filling-table';

const flags: DisplayFlags = { always_show_order: true, show_unchanged: true };

const cases: [string, unknown[][], unknown[][]][] = [
  ['empty tables', [], []],
  ['one side empty', [['k'], ['a']], []],
  [
    'ragged rows and typed cells',
    [['k', 'v'], ['1'], [2, 'x', 'dropped'], [3, true, null]],
    [
      ['k', 'v'],
      ['1', 'y'],
      [2, 'x'],
      [3, false, 1.5],
    ],
  ],
  [
    'non-ASCII text over several slices',
    [
      ['k', 'v'],
      ['1', 'Zürich'],
      ['2', '東京'],
      ['3', '😀'],
      ['4', 'a'],
    ],
    [
      ['k', 'v'],
      ['1', 'Zurich'],
      ['2', '東京'],
      ['3', '😀!'],
      ['5', 'b'],
    ],
  ],
];

/** The tables as slice messages of `per` rows. */
function slicesOf(id: number, tables: unknown[][][], per: number): SliceMessage[] {
  return tables.flatMap((rows, table) =>
    Array.from({ length: Math.ceil(rows.length / per) }, (_, k) => ({
      type: 'slice' as const,
      id,
      table,
      slice: packRows(rows, k * per, Math.min(rows.length, (k + 1) * per))!,
    })),
  );
}

const streamOf = (tables: unknown[][][]) => ({
  rooms: tables.map(roomOf) as TableRoom[],
  flagBits: packFlags(flags),
});

describe('streamed diff', () => {
  it.each(cases)('%s: slices answer as the whole tables do', async (_, original, modified) => {
    const session = new TableSession(await loadTableEngine());
    const tables = { original: original as TableData, modified: modified as TableData };
    const whole = session.answer({ type: 'diff', ...tables, flags });
    for (const [per, early] of [
      [1, 0],
      [2, 1],
      [3, 99],
    ]) {
      const router = new SliceRouter();
      const messages = slicesOf(per, [original, modified], per);
      // Some slices come before the request starts, the rest while it waits.
      messages.slice(0, early).forEach((m) => router.deliver(m));
      const intake = session.beginStream(streamOf([original, modified]));
      const running = router.run(per, intake);
      messages.slice(early).forEach((m) => router.deliver(m));
      expect(await running).toBeNull();
      const reply = resolveReply(session.answerIntake(intake), tables.original, tables.modified);
      expect(reply).toEqual(whole);
    }
    session.dispose();
  });

  it('a newer diff abandons a stream still open, and slices of older streams are dropped', async () => {
    const session = new TableSession(await loadTableEngine());
    const tables = [
      [['k'], ['a'], ['b']],
      [['k'], ['a']],
    ];
    const router = new SliceRouter();
    const first = router.run(1, session.beginStream(streamOf(tables)));
    router.deliver(slicesOf(1, tables, 1)[0]);
    router.abandonOpen();
    expect(await first).toMatch(/superseded/);
    const intake = session.beginStream(streamOf(tables));
    const second = router.run(2, intake);
    slicesOf(1, tables, 1).forEach((m) => router.deliver(m));
    expect(intake.complete).toBe(false);
    slicesOf(2, tables, 2).forEach((m) => router.deliver(m));
    expect(await second).toBeNull();
    session.dispose();
  });

  it.each([
    ['a slice of the second table first', (m: SliceMessage[]) => [m[1], m[0]]],
    ['more rows than the room', (m: SliceMessage[]) => [m[0], m[0]]],
    ['a slice that is not packed', (m: SliceMessage[]) => [{ ...m[0], slice: {} } as SliceMessage]],
    [
      'the mark the page sends when it cannot pack',
      () => [{ type: 'slice', id: 1, table: -1 } as unknown as SliceMessage],
    ],
  ])('a bad stream fails without throwing: %s', async (_, order) => {
    const session = new TableSession(await loadTableEngine());
    const tables = [
      [['k'], ['a']],
      [['k'], ['b']],
    ];
    const router = new SliceRouter();
    const running = router.run(1, session.beginStream(streamOf(tables)));
    order(slicesOf(1, tables, 2)).forEach((m) => router.deliver(m));
    expect(await running).toEqual(expect.any(String));
    session.dispose();
  });

  it('the client sends the stream, then its slices with their buffers handed over', async () => {
    const posted: { message: Record<string, unknown>; transfer?: Transferable[] }[] = [];
    const worker: WorkerLike = {
      postMessage: (message, transfer) =>
        posted.push({ message: message as Record<string, unknown>, transfer }),
      addEventListener: () => {},
    };
    const original = Array.from({ length: 9000 }, (_, r) => [String(r), 'x']);
    const modified = [['0', 'y']];
    const tables = { original, modified };
    const stream = streamOf([original, modified]);
    const client = new TableDiffClient(worker);
    void client.request({ type: 'diff', stream, tables });
    await new Promise((done) => setTimeout(done, 50));
    expect(posted.map((p) => p.message.type)).toEqual(['diff', 'slice', 'slice', 'slice', 'slice']);
    expect(posted[0].message).toEqual({ type: 'diff', stream, id: 1 });
    const slices = posted.slice(1).map((p) => p.message as unknown as SliceMessage);
    expect(slices.map((m) => [m.table, m.slice.rowCells.length])).toEqual([
      [0, 4000],
      [0, 4000],
      [0, 1000],
      [1, 1],
    ]);
    expect(posted[1].transfer).toHaveLength(3);
    // A "render" after it leaves its slices coming (the worker still runs
    // that diff); a newer "diff" stops them.
    posted.length = 0;
    void client.request({ type: 'diff', stream, tables });
    void client.request({ type: 'render', flags });
    await new Promise((done) => setTimeout(done, 50));
    expect(posted.map((p) => p.message.type)).toEqual([
      'diff',
      'render',
      ...Array(4).fill('slice'),
    ]);
    posted.length = 0;
    void client.request({ type: 'diff', stream, tables });
    void client.request({ type: 'diff', original, modified, flags });
    await new Promise((done) => setTimeout(done, 50));
    expect(posted.map((p) => p.message.type)).toEqual(['diff', 'diff']);
  });

  it('a table that stops being packable ends the stream in the worker and fails the request', async () => {
    const posted: Record<string, unknown>[] = [];
    const worker: WorkerLike = {
      postMessage: (message) => posted.push(message as Record<string, unknown>),
      addEventListener: () => {},
    };
    const original: unknown[][] = [['k'], ['a']];
    const modified: unknown[][] = [['k'], ['b']];
    const stream = streamOf([original, modified]);
    // Changed after its room was measured.
    modified[1] = [{ not: 'a scalar' }];
    const client = new TableDiffClient(worker);
    const reply = await client.request({
      type: 'diff',
      stream,
      tables: { original, modified } as { original: TableData; modified: TableData },
    });
    expect(reply).toEqual({ t: 'e', d: expect.stringMatching(/scalars|text, numbers/) });
    expect(posted.at(-1)).toEqual({ type: 'slice', id: 1, table: -1 });
  });

  it('a render after a stream that fails is read on the tables the worker kept', async () => {
    let deliver: (data: unknown) => void = () => {};
    const posted: Record<string, unknown>[] = [];
    const worker: WorkerLike = {
      postMessage: (message) => posted.push(message as Record<string, unknown>),
      addEventListener: (type: string, listener: unknown) => {
        if (type === 'message')
          deliver = (data) => (listener as (e: { data: unknown }) => void)({ data });
      },
    };
    const summary = {} as never;
    // Answers request `id` with one cell: the original table's first cell.
    const answer = (id: number) =>
      deliver({
        id,
        summary,
        widths: Uint32Array.of(1),
        sources: Uint32Array.of(1 << 30),
        made: [],
        rowStyles: Uint8Array.of(0),
        plainStyles: Uint8Array.of(0),
        changedStyles: Uint8Array.of(0),
        changeHtml: [],
      });
    const client = new TableDiffClient(worker);
    const kept = client.request({ type: 'diff', original: [['kept']], modified: [['x']], flags });
    answer(1);
    expect(await kept).toMatchObject({ output: [['kept']] });
    const original: unknown[][] = [['streamed']];
    const modified: unknown[][] = [['y']];
    const stream = streamOf([original, modified]);
    modified[0] = [{ not: 'a scalar' }];
    const tables = { original, modified } as { original: TableData; modified: TableData };
    void client.request({ type: 'diff', stream, tables });
    const render = client.request({ type: 'render', flags });
    await new Promise((done) => setTimeout(done, 20));
    expect(posted.at(-1)).toEqual({ type: 'slice', id: 2, table: -1 });
    answer(3);
    expect(await render).toMatchObject({ output: [['kept']] });
  });

  it('files still being read go from their layouts, and the reply is read without making their rows', async () => {
    // Several slices, a quoted cell with doubled quotes, line breaks, non-ASCII text, ragged rows.
    const line = (r: number, edit: boolean) =>
      r % 997 === 5
        ? `${r},"say ""hi""\n${edit ? 'there' : 'then'}",Zürich`
        : r % 1500 === 7
          ? `${r},short`
          : `${r},v${r % 13},${edit && r % 301 === 0 ? '東京' : 'x'}`;
    const texts = [false, true].map((edit) =>
      Array.from({ length: 9000 }, (_, r) => (r === 0 ? 'id,a,b' : line(r, edit))).join('\n'),
    );
    const posted: unknown[] = [];
    const worker: WorkerLike = {
      postMessage: (message) => posted.push(message),
      addEventListener: () => {},
    };
    // No idle turn comes: rows past the first ten stay unmade.
    const never = new Promise<void>(() => {});
    vi.stubGlobal('scheduler', { postTask: () => never });
    // The first comes packed where it was read, the other is packed from its layout here.
    const [original, modified] = texts.map((text, i) => {
      const layout = csvLayout(text);
      const packed = i === 0 ? packLayoutRows(layout, 0, layout.rows) : null;
      return fillingTable(layout, { firstRows: 10, packed });
    });
    const whole = texts.map(parseCsv);
    const stream = streamOf(whole);
    const client = new TableDiffClient(worker);
    void client.request({ type: 'diff', stream, tables: { original, modified } });
    await new Promise((done) => setTimeout(done, 50));
    expect(pendingLayout(original)).not.toBeNull();
    const rowsPerSlice = posted.slice(1).map((m) => (m as SliceMessage).slice.rowCells.length);
    expect(rowsPerSlice).toEqual([9000, 4000, 4000, 1000]);

    const session = new TableSession(await loadTableEngine());
    const router = new SliceRouter();
    const intake = session.beginStream(stream);
    const running = router.run(1, intake);
    posted.slice(1).forEach((m) => router.deliver(m as SliceMessage));
    expect(await running).toBeNull();
    const encoded: EncodedReply = session.answerIntake(intake);
    // Rows the background steps have not made yet are read from the layouts.
    expect(original.at(-1)).not.toEqual(whole[0].at(-1));
    const reply = resolveReply(encoded, original, modified);
    expect(reply).toEqual(
      session.answer({ type: 'diff', original: whole[0], modified: whole[1], flags }),
    );
    session.dispose();
    vi.unstubAllGlobals();
  });

  it('files packed where they were read go with their exact room, which packing them again later fits', async () => {
    const texts = [
      'id,v,w\n1,a,Zürich\n2,"b ""q""",x\n3,c,y\n4,d,z',
      'id,v,w\n1,a,Zurich\n3,c,y\n2,"b ""q""",x\n5,e,東京',
    ];
    const tables = texts.map((text) => {
      const layout = csvLayout(text);
      return fillingTable(layout, { firstRows: 2, packed: packLayoutRows(layout, 0, layout.rows) });
    });
    // The worker, in this thread.
    const session = new TableSession(await loadTableEngine());
    const router = new SliceRouter();
    let listener: (event: { data: unknown }) => void = () => {};
    const worker: WorkerLike = {
      postMessage: (message) => {
        const m = message as { type: string; id: number; stream?: DiffStream };
        if (m.type === 'slice') router.deliver(m as unknown as SliceMessage);
        else if (m.stream) {
          const intake = session.beginStream(m.stream);
          void router.run(m.id, intake).then((failure) =>
            listener({
              data: {
                id: m.id,
                ...(failure ? { t: 'e', d: failure } : session.answerIntake(intake)),
              },
            }),
          );
        }
      },
      addEventListener: (type: string, l: unknown) => {
        if (type === 'message') listener = l as typeof listener;
      },
    };
    const comparer = new SheetComparer(new TableDiffClient(worker));
    const whole = texts.map(parseCsv);
    const want = session.answer({ type: 'diff', original: whole[0], modified: whole[1], flags });
    for (let round = 0; round < 2; round++) {
      const reply = await comparer.compare(tables[0], tables[1], flags, defaultPrepareOptions());
      expect(reply, `round ${round}`).toEqual(want);
    }
    session.dispose();
  });
});
