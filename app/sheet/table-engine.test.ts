import { describe, expect, it, vi } from 'vitest';
import table from '../../engine/sheet/tests/table_cases.json';
import {
  SUPERSEDED,
  TableDiffClient,
  TableSession,
  isTableError,
  loadTableEngine,
  requestsToRun,
  statusCounts,
  type TableReply,
  type TableResult,
  type WorkerLike,
} from './table-engine';
import { resolveReply, type EncodedResult } from './table-reply';
import { labelSchemaRows, resultHtml, shownResultHtml } from './result-html';
import { cellText } from './load/table';

/** Output rows as the texts they show. */
const texts = (output: TableResult['output']) => output.map((row) => row.map(cellText));

/** A worker stand-in: records what it is sent and fires events on request. */
function fakeWorker() {
  const listeners = new Map<string, ((e: unknown) => void)[]>();
  const sent: ({ id: number } & Record<string, unknown>)[] = [];
  const worker: WorkerLike & { terminated: boolean } = {
    terminated: false,
    postMessage: (m: unknown) => {
      sent.push(m as { id: number });
    },
    addEventListener: (type: string, l: (e: never) => void) => {
      listeners.set(type, [...(listeners.get(type) ?? []), l as (e: unknown) => void]);
    },
    terminate: () => {
      worker.terminated = true;
    },
  };
  const fire = (type: string, event: unknown) =>
    (listeners.get(type) ?? []).forEach((l) => l(event));
  const reply = (id: number, d: string) => fire('message', { data: { id, t: 'e', d } });
  return { worker, sent, fire, reply };
}

interface Expect {
  output?: string[][];
  summary?: Record<string, number>;
  status?: Record<string, number>;
  html_contains?: string[];
  labelled_html_contains?: string[];
  error?: string;
}

interface Case {
  name: string;
  steps: { request: unknown; expect: Expect }[];
}

const cases = (table as { cases: Case[] }).cases;

describe('shared case table through the WebAssembly engine', () => {
  for (const c of cases) {
    it(c.name, async () => {
      const session = new TableSession(await loadTableEngine());
      for (const step of c.steps) {
        const reply = session.answer(step.request);
        if (!isTableError(reply)) {
          // The JSON form of the reply says the same, and its HTML is the rows
          // drawn from the binary reply's styles; it re-renders, which leaves
          // the kept alignment as it was.
          const { summary, output } = reply;
          expect(
            session.answerJson({
              type: 'render',
              flags: (step.request as { flags?: unknown }).flags ?? {},
            }),
          ).toEqual({ summary, output: texts(output), html: resultHtml(reply) });
        }
        const e = step.expect;
        if (e.error !== undefined) {
          expect(reply).toEqual({ t: 'e', d: e.error });
          continue;
        }
        expect(isTableError(reply)).toBe(false);
        const result = reply as TableResult;
        if (e.output) expect(texts(result.output)).toEqual(e.output);
        if (e.summary) expect(result.summary).toMatchObject(e.summary);
        if (e.status) expect(statusCounts(result.summary)).toEqual(e.status);
        for (const part of e.html_contains ?? []) expect(resultHtml(result)).toContain(part);
        const labelled = shownResultHtml(result);
        for (const part of e.labelled_html_contains ?? []) expect(labelled).toContain(part);
      }
      session.dispose();
    });
  }
});

describe('schema labels and status counts', () => {
  const summary = (fields: Partial<TableResult['summary']>): TableResult['summary'] => ({
    row_inserts: 0,
    row_deletes: 0,
    row_updates: 0,
    row_reorders: 0,
    col_inserts: 0,
    col_deletes: 0,
    col_updates: 0,
    col_renames: 0,
    col_reorders: 0,
    row_count_initial: 0,
    row_count_final: 0,
    col_count_initial: 0,
    col_count_final: 0,
    ...fields,
  });

  it('labels each schema mark and marks moved and renamed columns', () => {
    const html =
      '<table>\n<thead>\n' +
      '<tr class="index"><td class="index">@:@</td><td></td><td>A:A</td><td>B:C</td>' +
      '<td>C:B</td><td class="add">-:D</td><td class="remove">D:-</td></tr>\n' +
      '<tr class="spec"><td class="index"></td><td>!</td><td>(a&lt;b)</td><td>:</td>' +
      '<td>:(x &amp; y)</td><td class="add">+++</td><td class="remove">---</td></tr>\n' +
      '<tr class="header"><th class="index"></th><th>@@</th><th>c</th><th>p</th>' +
      '<th>q</th><th class="add">n</th><th class="remove">o</th></tr>\n' +
      '</thead>\n<tbody>\n</tbody>\n</table>\n';
    const out = labelSchemaRows(html);
    expect(out).toContain(
      '<td class="move">Renamed from a&lt;b</td><td class="move">Moved</td>' +
        '<td class="move">Moved \u00b7 Renamed from x &amp; y</td>' +
        '<td class="add">Added</td><td class="remove">Removed</td>',
    );
    expect(out).toContain(
      '<th class="move">c</th><th class="move">p</th><th class="move">q</th><th class="add">n</th>',
    );
    const plain = '<table>\n<thead>\n</thead>\n<tbody>\n</tbody>\n</table>\n';
    expect(labelSchemaRows(plain)).toBe(plain);
  });

  it('status counts combine row and column counts', () => {
    const cases: [Partial<TableResult['summary']>, ReturnType<typeof statusCounts>][] = [
      [{}, { removed: 0, added: 0, changes: 0, reordered: 0 }],
      [
        {
          row_deletes: 2,
          col_deletes: 1,
          row_inserts: 3,
          col_inserts: 4,
          row_updates: 5,
          col_updates: 7,
          row_reorders: 1,
          col_reorders: 2,
          col_renames: 3,
        },
        { removed: 3, added: 7, changes: 13, reordered: 3 },
      ],
      // Changed rows and changed columns are the same changes seen twice: the larger counts.
      [
        { row_updates: 9, col_updates: 2 },
        { removed: 0, added: 0, changes: 9, reordered: 0 },
      ],
    ];
    for (const [fields, expected] of cases) expect(statusCounts(summary(fields))).toEqual(expected);
  });
});

describe('bad input gives an error reply', () => {
  const bad: [string, unknown, string][] = [
    [
      'tables that are not arrays',
      { type: 'diff', original: 'a', modified: 3, flags: {} },
      'original and modified must be arrays',
    ],
    [
      'rows of mixed types',
      { type: 'diff', original: [['a'], 'b', 7, null], modified: [], flags: {} },
      'table rows must be arrays',
    ],
    [
      'cells that are records',
      { type: 'diff', original: [[{ a: 1 }]], modified: [[]], flags: {} },
      'table cells must be text, numbers or booleans',
    ],
    ['no request at all', undefined, 'the request must be a JSON object'],
    ['a string request', 'diff', 'the request must be a JSON object'],
  ];
  for (const [name, request, message] of bad) {
    it(name, async () => {
      const session = new TableSession(await loadTableEngine());
      expect(session.answer(request)).toEqual({ t: 'e', d: message });
    });
  }

  it('a request that cannot become JSON', async () => {
    const session = new TableSession(await loadTableEngine());
    const cyclic: Record<string, unknown> = { type: 'diff' };
    cyclic.original = [cyclic];
    const reply = session.answer(cyclic);
    expect(isTableError(reply)).toBe(true);
    // The session still works afterwards.
    const ok = session.answer({ type: 'diff', original: [['a']], modified: [['a']], flags: {} });
    expect(isTableError(ok)).toBe(false);
  });

  it('mixed cells: numbers, booleans, nulls and texts compare by their text', async () => {
    const session = new TableSession(await loadTableEngine());
    const reply = session.answer({
      type: 'diff',
      original: [
        ['id', 'v', 'w'],
        [1, 0.1 + 0.2, true],
        [2, 1e21, null],
      ],
      modified: [
        ['id', 'v', 'w'],
        ['1', '0.30000000000000004', 'true'],
        [2, '1e+21', 'x'],
      ],
      flags: { always_show_header: true },
    }) as TableResult;
    expect(texts(reply.output.slice(2))).toEqual([
      ['1:1', '', '1', '0.30000000000000004', 'true'],
      ['2:2', '->', '2', '1e+21', 'NULL->x'],
    ]);
    // Unchanged cells are the tables' own values, drawn as their text.
    expect(reply.output[3][2]).toBe(2);
    expect(resultHtml(reply)).toContain('<td>2</td><td>1e+21</td>');
  });

  it('control characters and lone surrogates come back intact', async () => {
    const session = new TableSession(await loadTableEngine());
    const odd = 'a\ud800b\u0001"\\\u2192\u{1F600}';
    const reply = session.answer({
      type: 'diff',
      original: [['k'], [odd]],
      modified: [['k'], [odd], ['z']],
      flags: { show_unchanged: true },
    }) as TableResult;
    expect(reply.output.at(-2)).toEqual(['1:1', '', odd]);
    // Cells after it are cut at the right places.
    expect(reply.output.at(-1)).toEqual(['-:2', '+++', 'z']);
  });
});

describe('superseding requests', () => {
  const q = (id: number, type: string) => ({ id, request: { type } });

  it('skips requests a later one makes useless, but keeps a diff that renders depend on', () => {
    expect(
      requestsToRun([q(1, 'diff'), q(2, 'render'), q(3, 'diff'), q(4, 'render')]).map((r) => r.id),
    ).toEqual([3, 4]);
    expect(requestsToRun([q(1, 'diff'), q(2, 'render'), q(3, 'render')]).map((r) => r.id)).toEqual([
      1, 3,
    ]);
    expect(requestsToRun([q(1, 'render'), q(2, 'render')]).map((r) => r.id)).toEqual([2]);
    expect(requestsToRun([q(1, 'diff')]).map((r) => r.id)).toEqual([1]);
  });

  it('the client answers only the latest request and drops older replies', async () => {
    const { worker, sent, reply } = fakeWorker();
    const client = new TableDiffClient(worker);
    const first = client.request({ type: 'render', flags: {} });
    const second = client.request({ type: 'render', flags: { ignore_case: true } });
    expect(await first).toBe(SUPERSEDED);
    reply(sent[0].id, 'old');
    reply(sent[1].id, 'new');
    expect(await second).toEqual({ t: 'e', d: 'new' } satisfies TableReply);
    expect(sent.map((m) => m.id)).toEqual([1, 2]);
  });
});

describe('which tables a reply names', () => {
  // A result whose one cell is the original table's first cell.
  const firstCell = (id: number) => ({
    data: {
      id,
      summary: {},
      widths: new Uint32Array([1]),
      sources: new Uint32Array([1 << 30]),
      made: [],
      rowStyles: new Uint8Array(1),
      plainStyles: new Uint8Array(1),
      changedStyles: new Uint8Array(1),
      changeHtml: [],
    },
  });

  // The render goes after the failed diff's reply, or while that diff still runs
  // (the diff is then superseded and its failure read by no one).
  it.each([
    ['after the failure was answered', true],
    ['while the failing diff ran', false],
  ])('a render %s looks its cells up in the tables the worker kept', async (_, awaited) => {
    const { worker, sent, fire, reply } = fakeWorker();
    const client = new TableDiffClient(worker);
    const first = client.request({
      type: 'diff',
      original: [['kept']],
      modified: [['x']],
      flags: {},
    });
    fire('message', firstCell(sent[0].id));
    expect(((await first) as TableResult).output).toEqual([['kept']]);
    const failed = client.request({
      type: 'diff',
      original: [['new']],
      modified: [['y']],
      flags: {},
    });
    if (awaited) reply(sent[1].id, 'out of memory');
    const render = client.request({ type: 'render', flags: {} });
    if (!awaited) reply(sent[1].id, 'out of memory');
    const settled = await failed;
    expect(awaited ? isTableError(settled as TableReply) : settled === SUPERSEDED).toBe(true);
    fire('message', firstCell(sent[2].id));
    expect(((await render) as TableResult).output).toEqual([['kept']]);
  });
});

describe('a failing worker', () => {
  const failures: [string, string, unknown, string][] = [
    ['fails to load', 'error', { message: '' }, 'table worker failed to load or stopped'],
    ['throws', 'error', { message: 'boom' }, 'table worker failed: boom'],
    [
      'sends an unreadable reply',
      'messageerror',
      {},
      'table worker failed: a reply could not be read',
    ],
  ];
  for (const [name, type, event, message] of failures) {
    it(`settles the outstanding request when the worker ${name}`, async () => {
      const { worker, fire } = fakeWorker();
      const client = new TableDiffClient(worker);
      const pending = client.request({ type: 'render', flags: {} });
      fire(type, event);
      expect(await pending).toEqual({ t: 'e', d: message });
    });
  }

  it('sends the next request to a fresh worker and ignores the failed one', async () => {
    const first = fakeWorker();
    const second = fakeWorker();
    const client = new TableDiffClient(first.worker, () => second.worker);
    const failed = client.request({ type: 'render', flags: {} });
    first.fire('error', { message: 'gone' });
    expect(await failed).toEqual({ t: 'e', d: 'table worker failed: gone' });
    const next = client.request({ type: 'render', flags: {} });
    expect(first.worker.terminated).toBe(true);
    expect(second.sent.map((m) => m.id)).toEqual([2]);
    first.reply(2, 'stale');
    second.reply(2, 'fresh');
    expect(await next).toEqual({ t: 'e', d: 'fresh' });
  });

  it('an unreadable reply keeps the same worker', async () => {
    const { worker, sent, fire, reply } = fakeWorker();
    const client = new TableDiffClient(worker, () => {
      throw new Error('no restart expected');
    });
    const lost = client.request({ type: 'render', flags: {} });
    fire('messageerror', {});
    expect(isTableError((await lost) as TableReply)).toBe(true);
    const next = client.request({ type: 'render', flags: {} });
    reply(sent[1].id, 'ok');
    expect(await next).toEqual({ t: 'e', d: 'ok' });
  });

  it('tables that cannot be sent give an error reply', async () => {
    const { worker } = fakeWorker();
    worker.postMessage = () => {
      throw new Error('could not be cloned');
    };
    const client = new TableDiffClient(worker);
    expect(await client.request({ type: 'render', flags: {} })).toEqual({
      t: 'e',
      d: 'could not be cloned',
    });
  });
});

describe('loading the engine', () => {
  it('tries again after a failed load', async () => {
    vi.resetModules();
    const create = vi
      .fn()
      .mockRejectedValueOnce(new Error('fetch failed'))
      .mockResolvedValue({ loaded: true });
    vi.doMock('../wasm/table-engine.js', () => ({ default: create }));
    try {
      const { loadTableEngine: load } = await import('./table-engine');
      await expect(load()).rejects.toThrow('fetch failed');
      await expect(load()).resolves.toEqual({ loaded: true });
      await expect(load()).resolves.toEqual({ loaded: true });
      expect(create).toHaveBeenCalledTimes(2);
    } finally {
      vi.doUnmock('../wasm/table-engine.js');
      vi.resetModules();
    }
  });
});

describe('the worker module', () => {
  it('answers queued requests in order and skips the superseded ones', async () => {
    const replies: { id: number }[] = [];
    const scope = {
      postMessage: (m: { id: number }) => replies.push(m),
      onmessage: null as null | ((e: { data: unknown }) => void),
    };
    (globalThis as unknown as { self: typeof scope }).self = scope;
    await import('./table-diff.worker');
    const send = (data: unknown) => scope.onmessage?.({ data });
    const table = (v: string) => [
      ['id', 'v'],
      ['1', v],
    ];
    // Sent together, before the worker gets to run: the first diff and the
    // first render are superseded; the second diff still runs for the render.
    send({ id: 1, type: 'diff', original: table('a'), modified: table('b'), flags: {} });
    send({ id: 2, type: 'render', flags: {} });
    send({ id: 3, type: 'diff', original: table('a'), modified: table('c'), flags: {} });
    send({ id: 4, type: 'render', flags: { show_unchanged: true } });
    await expect.poll(() => replies.map((r) => r.id), { timeout: 5000 }).toEqual([3, 4]);
    const encoded = replies[1] as unknown as EncodedResult;
    expect((resolveReply(encoded, table('a'), table('c')) as TableResult).output.at(-1)).toEqual([
      '1:1',
      '->',
      '1',
      'a->c',
    ]);
    send({ id: 5, type: 'render' });
    await expect.poll(() => replies.length, { timeout: 5000 }).toBe(3);
    expect(replies[2].id).toBe(5);
  });
});
