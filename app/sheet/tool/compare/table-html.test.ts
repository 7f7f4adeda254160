import { describe, expect, it } from 'vitest';
import { rowIdOf, rowTitle, splitRowId } from './row-id';
import { stepCyclic, stepperText } from './stepper';
import { columnWidthsOf, decorateTable, withColumnWidths } from './table-html';
import { resultHtml } from '../../result-html';
import type { TableResult } from '../../table-reply';

describe('row ids', () => {
  it.each([
    ['2:2', 2_000_002, 'Row 2'],
    ['-:3', 3, 'Row 3 · added'],
    ['5:-', 5_000_000, 'Row 5 · removed'],
    ['0:7', 7, 'Row 7 · added'],
    ['12:0', 12_000_000, 'Row 12 · removed'],
    [' 4:5 ', 4_000_005, 'Row 5'],
    ['123456:654321', 123_456_654_321, 'Row 654321'],
  ])('%s → %d, %s', (label, id, title) => {
    expect(rowIdOf(label)).toBe(id);
    expect(rowTitle(id)).toBe(title);
  });

  it.each(['', '0:0', '-:-', '0:-', '...', '@:@', '1a:2', ':2', '2:', '--:1', '1:2:3'])(
    '%j has no id',
    (label) => {
      expect(rowIdOf(label)).toBeNull();
    },
  );

  it('splits back into both rows', () => {
    expect(splitRowId(123_000_456)).toEqual({ original: 123, modified: 456 });
    expect(splitRowId(456)).toEqual({ original: null, modified: 456 });
  });
});

describe('decorated table', () => {
  // Head: column numbers and header; body: unchanged (with text to escape),
  // changed, gap, added, removed, moved and an id-less row.
  const output = [
    ['@:@', '', 'A:A'],
    ['', '@@', 'id'],
    ['1:1', '', 'x<y'],
    ['2:2', '->', 'b->B'],
    ['', '...', '...'],
    ['-:3', '+++', '4'],
    ['3:-', '---', '3'],
    ['9:8', ':', '9'],
    ['0:0', '', 'h'],
  ];
  const result = (rows: string[][] = output, styles = [1, 3, 0, 8, 4, 5, 6, 7, 0]) => ({
    summary: {} as TableResult['summary'],
    output: rows,
    styles: {
      rows: new Uint8Array(styles),
      plain: new Uint8Array([1, 0, 0]),
      changed: new Uint8Array([1, 0, 4]),
      changes: new Map([[3 * 3 + 2, 'b→B']]),
    },
  });

  it('marks rows with ids and lists changed rows in order by kind', () => {
    const shown = decorateTable(result());
    expect(shown.shownRows).toBe(5);
    expect(shown.changed).toEqual([
      { kind: 'REPLACED', rowId: 2_000_002 },
      { kind: 'INSERTED', rowId: 3 },
      { kind: 'DELETED', rowId: 3_000_000 },
      { kind: 'REPLACED', rowId: 9_000_008 },
    ]);
    expect(shown.row(1)).toBe(
      '<tr class="modify" data-row="2000002"><td class="index"><span class="jx-mark"></span>' +
        '<span class="jx-label">2:2</span></td><td>-&gt;</td><td class="modify">b→B</td></tr>',
    );
    expect(shown.row(0)).toBe(
      '<tr data-row="1000001"><td class="index"><span class="jx-mark"></span>' +
        '<span class="jx-label">1:1</span></td><td></td><td>x&lt;y</td></tr>',
    );
  });

  it('leaves the head, gap rows and id-less rows alone', () => {
    const shown = decorateTable(result());
    expect(shown.head).toContain(
      '<tr class="index"><td class="index">@:@</td><td></td><td>A:A</td>',
    );
    expect(shown.head).toContain(
      '<tr class="header"><th class="index"></th><th>@@</th><th>id</th>',
    );
    expect(shown.row(2)).toBe(
      '<tr class="gap"><td class="index"></td><td>...</td><td>...</td></tr>',
    );
    expect(shown.row(6)).toBe('<tr><td class="index">0:0</td><td></td><td>h</td></tr>');
  });

  it('a table without body rows has none to draw', () => {
    const shown = decorateTable(result(output.slice(0, 2), [1, 3]));
    expect(shown).toMatchObject({ rowCount: 0, shownRows: 0, changed: [] });
    expect(shown.head.endsWith('<tbody>\n')).toBe(true);
  });

  it('head, body rows and foot join back to the whole table', () => {
    const shown = decorateTable(result());
    expect(shown.rowCount).toBe(7);
    let body = '';
    for (let i = 0; i < shown.rowCount; i++) body += shown.row(i) + '\n';
    const undecorated = (shown.head + body + shown.foot)
      .replace(/ data-row="\d+"/g, '')
      .replace(/<span class="jx-mark"><\/span><span class="jx-label">([^<]*)<\/span>/g, '$1');
    expect(undecorated).toBe(resultHtml(result()));
  });

  it('labels the schema row and fixes column widths in the head', () => {
    const rows = [
      ['@:@', '', 'A:A'],
      ['', '!', '+++'],
      ['-:1', '+++', 'n'],
    ];
    const shown = decorateTable(result(rows, [1, 2, 5]), [40, 60]);
    expect(shown.head).toContain('<td>Added</td>');
    expect(shown.head.startsWith('<table class="jx-fixed" style="width:100px">')).toBe(true);
  });

  it('finds each row id at its body position, skipping id-less rows', () => {
    const shown = decorateTable(result());
    const ids = [1_000_001, 2_000_002, 3, 3_000_000, 9_000_008];
    expect(ids.map((id) => shown.rowAt(id))).toEqual([0, 1, 3, 4, 5]);
    for (const id of ids) expect(shown.row(shown.rowAt(id)!)).toContain(`data-row="${id}"`);
    expect([0, 8, 1_000_002].map((id) => shown.rowAt(id))).toEqual([
      undefined,
      undefined,
      undefined,
    ]);
  });
});

describe('stepper', () => {
  it.each([
    [0, 3, 1, 1],
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [0, 0, 1, 0],
    [0, 1, -1, 0],
  ] as const)('from %d of %d by %d → %d', (index, count, delta, next) => {
    expect(stepCyclic(index, count, delta)).toBe(next);
  });

  it('reads "n of total" or "0 of 0"', () => {
    expect(stepperText(0, 4)).toBe('1 of 4');
    expect(stepperText(0, 0)).toBe('0 of 0');
  });
});

describe('fixed column widths', () => {
  it('sizes shown columns by their longest text, leaving out the action column', () => {
    const output = [
      ['@:@', '', 'A:A', 'B:B'],
      ['12:14', '->', 'x', 'a much longer value→than before'],
    ];
    const [index, first, second] = columnWidthsOf(output);
    expect(columnWidthsOf(output)).toHaveLength(3);
    expect(first).toBe(48);
    expect(second).toBeGreaterThan(200);
    expect(index).toBeGreaterThan(first);
  });

  it('leaves the index column room for its comment mark beside a short label', () => {
    // Padding 20 px, mark 1.2em at 12 px plus its 4 px margin, and "1:1" in 12 px monospace.
    expect(columnWidthsOf([['1:1', '', 'x']])[0]).toBeGreaterThanOrEqual(20 + 18.4 + 3 * 7.3);
  });

  it('caps very long texts', () => {
    expect(columnWidthsOf([['1:1', '', 'x'.repeat(1000)]])[1]).toBe(480);
  });

  it('puts the widths into the table', () => {
    expect(withColumnWidths('<table>\n<thead>', [50, 60])).toBe(
      '<table class="jx-fixed" style="width:110px"><colgroup><col style="width:50px">' +
        '<col style="width:60px"></colgroup>\n<thead>',
    );
    expect(withColumnWidths('<div></div>', [50])).toBe('<div></div>');
  });
});
