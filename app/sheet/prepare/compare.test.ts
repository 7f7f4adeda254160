import { describe, expect, test } from 'vitest';
import {
  isTableError,
  loadTableEngine,
  SUPERSEDED,
  TableSession,
  type TableReply,
  type TableRequest,
  type TableResult,
} from '../table-engine';
import { resultHtml } from '../result-html';
import { displayFlags, SheetComparer, type TableRequester } from './compare';
import { defaultPrepareOptions, type PrepareOptions } from './prepare';
import { relabelResult } from './row-labels';

const flags = displayFlags({
  showHeaders: true,
  ignoreCase: false,
  ignoreWhitespace: false,
  showUnchanged: false,
});
const options = (o: Partial<PrepareOptions>): PrepareOptions => ({
  ...defaultPrepareOptions(),
  ...o,
});

/** The real engine, answering in the same thread, with the requests it saw. */
async function engineClient(): Promise<TableRequester & { seen: TableRequest[] }> {
  const session = new TableSession(await loadTableEngine());
  const seen: TableRequest[] = [];
  return {
    seen,
    request: async (request) => {
      seen.push(request);
      return session.answer(request);
    },
  };
}

function result(reply: unknown): TableResult {
  if (typeof reply === 'symbol' || isTableError(reply as never)) throw new Error(String(reply));
  return reply as TableResult;
}

const labels = (r: TableResult) =>
  r.output
    .slice(1)
    .map((row) => row[0])
    .filter((l) => l !== '');
const htmlLabels = (r: TableResult) =>
  [...resultHtml(r).matchAll(/<td class="index">(\d+|-):(\d+|-)<\/td>/g)].map(
    (m) => `${m[1]}:${m[2]}`,
  );

describe('SheetComparer', () => {
  test('rows above the header row take no part and labels give loaded positions', async () => {
    const original = [['Report 1'], [''], ['id', 'name'], ['1', 'Ann'], ['2', 'Bo']];
    const modified = [['Report 2'], [''], ['id', 'name'], ['1', 'Ann'], ['2', 'Bea']];
    const comparer = new SheetComparer(await engineClient());
    const r = result(await comparer.compare(original, modified, flags, options({ headerRow: 3 })));
    expect(r.summary.row_updates).toBe(1);
    expect(labels(r)).toEqual(['3:3', '4:4']);
    expect(htmlLabels(r)).toEqual(['3:3', '4:4']);
  });

  test('sorting: labels name loaded rows, and a re-render keeps them', async () => {
    const original = [
      ['k', 'v'],
      ['c', '3'],
      ['a', '1'],
      ['b', '2'],
    ];
    const modified = [
      ['k', 'v'],
      ['b', '2'],
      ['a', '1'],
      ['c', '4'],
    ];
    const client = await engineClient();
    const comparer = new SheetComparer(client);
    const sorted = options({ sortColumn: 0 });
    const first = result(await comparer.compare(original, modified, flags, sorted));
    const changed = first.output.find((row) => row[1] === '->');
    expect(changed?.[0]).toBe('1:3');
    expect(first.summary.row_reorders).toBe(0);
    const again = result(await comparer.render({ ...flags, show_unchanged: true }));
    expect(labels(again)).toEqual(['2:2', '3:1', '1:3']);
    expect(client.seen.map((r) => r.type)).toEqual(['diff', 'render']);
  });

  test.each([
    [false, 1],
    [true, 0],
  ])(
    'columns in another order, ignore column order %s: %d moved',
    async (ignoreColumnOrder, moved) => {
      const original = [
        ['a', 'b'],
        ['1', '2'],
      ];
      const modified = [
        ['b', 'a'],
        ['2', '1'],
      ];
      const comparer = new SheetComparer(await engineClient());
      const r = result(
        await comparer.compare(original, modified, flags, options({ ignoreColumnOrder })),
      );
      expect(r.summary.col_reorders).toBe(moved);
    },
  );

  test('dates in another notation are equal with ignore date format', async () => {
    const original = [
      ['id', 'day'],
      ['1', '2024-02-13'],
    ];
    const modified = [
      ['id', 'day'],
      ['1', '13/02/2024'],
    ];
    const comparer = new SheetComparer(await engineClient());
    const plain = result(await comparer.compare(original, modified, flags, options({})));
    const same = result(
      await comparer.compare(original, modified, flags, options({ ignoreDateFormat: true })),
    );
    expect([plain.summary.row_updates, same.summary.row_updates]).toEqual([1, 0]);
  });

  test('errors and superseded replies pass through', async () => {
    const replies: (TableReply | typeof SUPERSEDED)[] = [{ t: 'e', d: 'boom' }, SUPERSEDED];
    const comparer = new SheetComparer({ request: async () => replies.shift()! });
    const sorted = options({ sortColumn: 0 });
    expect(await comparer.compare([['a']], [['a']], flags, sorted)).toEqual({ t: 'e', d: 'boom' });
    expect(await comparer.render(flags)).toBe(SUPERSEDED);
  });
});

describe('relabelResult', () => {
  test('rewrites data labels only, keeping "-" and the column-number row', () => {
    const r: TableResult = {
      summary: {} as TableResult['summary'],
      output: [
        ['@:@', ''],
        ['1:-', '---'],
        ['-:2', '+++'],
        ['', '...'],
      ],
      styles: {
        rows: new Uint8Array([1, 6, 5, 4]),
        plain: new Uint8Array([1, 0]),
        changed: new Uint8Array([1, 0]),
        changes: new Map(),
      },
    };
    const out = relabelResult(r, { original: [0, 5], modified: [0, 7, 9] });
    expect(out.output.map((row) => row[0])).toEqual(['@:@', '5:-', '-:9', '']);
    // Rows are drawn from the relabelled output.
    const html = resultHtml(out);
    expect(html).toContain('<td class="index">5:-</td>');
    expect(html).toContain('<td class="index">-:9</td>');
    expect(html).toContain('<td class="index">@:@</td>');
  });
});
