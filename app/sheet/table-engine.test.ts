import { describe, expect, it } from 'vitest';
import table from '../../engine/sheet/tests/table_cases.json';
import {
  SUPERSEDED,
  TableDiffClient,
  TableSession,
  isTableError,
  labelSchemaRow,
  loadTableEngine,
  requestsToRun,
  statusCounts,
  type TableReply,
  type TableResult,
} from './table-engine';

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
      const module = await loadTableEngine();
      const session = new TableSession(module);
      for (const step of c.steps) {
        const reply = session.answer(step.request);
        if (!isTableError(reply)) {
          // The JSON form of the reply says the same; it re-renders, which
          // leaves the kept alignment as it was.
          expect(
            session.answerJson({
              type: 'render',
              flags: (step.request as { flags?: unknown }).flags ?? {},
            }),
          ).toEqual(reply);
        }
        const e = step.expect;
        if (e.error !== undefined) {
          expect(reply).toEqual({ t: 'e', d: e.error });
          continue;
        }
        expect(isTableError(reply)).toBe(false);
        const result = reply as TableResult;
        if (e.output) expect(result.output).toEqual(e.output);
        if (e.summary) expect(result.summary).toMatchObject(e.summary);
        if (e.status) {
          expect(statusCounts(result.summary)).toEqual(e.status);
          expect(JSON.parse(module.statusCounts(JSON.stringify(result.summary)))).toEqual(e.status);
        }
        for (const part of e.html_contains ?? []) expect(result.html).toContain(part);
        const labelled = labelSchemaRow(result).html;
        // The view's labelling and the engine's agree.
        expect(labelled).toBe(module.labelSchemaRow(result.html));
        for (const part of e.labelled_html_contains ?? []) expect(labelled).toContain(part);
      }
      session.dispose();
    });
  }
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
    expect(reply.output.slice(2)).toEqual([
      ['1:1', '', '1', '0.30000000000000004', 'true'],
      ['2:2', '->', '2', '1e+21', 'NULL->x'],
    ]);
  });

  it('control characters come back intact, a lone surrogate as U+FFFD', async () => {
    const session = new TableSession(await loadTableEngine());
    const odd = 'a\ud800b\u0001"\\\u2192\u{1F600}';
    const reply = session.answer({
      type: 'diff',
      original: [['k'], [odd]],
      modified: [['k'], [odd], ['z']],
      flags: { show_unchanged: true },
    }) as TableResult;
    expect(reply.output.at(-2)).toEqual(['1:1', '', odd.replace('\ud800', '\ufffd')]);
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
    const listeners: ((e: { data: unknown }) => void)[] = [];
    const sent: { id: number }[] = [];
    const worker = {
      postMessage: (m: unknown) => sent.push(m as { id: number }),
      addEventListener: (_: 'message', l: (e: { data: unknown }) => void) => listeners.push(l),
    };
    const client = new TableDiffClient(worker);
    const first = client.request({ type: 'render', flags: {} });
    const second = client.request({ type: 'render', flags: { ignore_case: true } });
    expect(await first).toBe(SUPERSEDED);
    const reply = (id: number, d: string) =>
      listeners.forEach((l) => l({ data: { id, t: 'e', d } }));
    reply(sent[0].id, 'old');
    reply(sent[1].id, 'new');
    expect(await second).toEqual({ t: 'e', d: 'new' } satisfies TableReply);
    expect(sent.map((m) => m.id)).toEqual([1, 2]);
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
    expect((replies[1] as unknown as TableResult).output.at(-1)).toEqual([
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
