import { describe, expect, it } from 'vitest';
import { rowIdOf, rowTitle, splitRowId } from './row-id';
import { stepCyclic, stepperText } from './stepper';
import { columnWidthsOf, decorateTable, withColumnWidths } from './table-html';

describe('row ids', () => {
  it.each([
    ['2:2', 2_000_002, 'Row 2'],
    ['-:3', 3, 'Row 3 · added'],
    ['5:-', 5_000_000, 'Row 5 · removed'],
    ['0:7', 7, 'Row 7 · added'],
    ['12:0', 12_000_000, 'Row 12 · removed'],
  ])('%s → %d, %s', (label, id, title) => {
    expect(rowIdOf(label)).toBe(id);
    expect(rowTitle(id)).toBe(title);
  });

  it.each(['', '0:0', '-:-', '0:-', '...', '@:@'])('%j has no id', (label) => {
    expect(rowIdOf(label)).toBeNull();
  });

  it('splits back into both rows', () => {
    expect(splitRowId(123_000_456)).toEqual({ original: 123, modified: 456 });
    expect(splitRowId(456)).toEqual({ original: null, modified: 456 });
  });
});

describe('decorated table', () => {
  const html =
    '<table>\n<thead>\n<tr class="index"><td class="index">@:@</td><td></td><td>A:A</td></tr>\n' +
    '<tr class="header"><th class="index"></th><th>@@</th><th>id</th></tr>\n</thead>\n<tbody>\n' +
    '<tr><td class="index">1:1</td><td></td><td>1</td></tr>\n' +
    '<tr class="modify"><td class="index">2:2</td><td>-&gt;</td><td class="modify">b→B</td></tr>\n' +
    '<tr class="gap"><td class="index"></td><td>...</td><td>...</td></tr>\n' +
    '<tr class="add"><td class="index">-:3</td><td>+++</td><td>4</td></tr>\n' +
    '<tr class="remove"><td class="index">3:-</td><td>---</td><td>3</td></tr>\n' +
    '<tr class="move"><td class="index">9:8</td><td>:</td><td>9</td></tr>\n' +
    '<tr><td class="index">0:0</td><td></td><td>h</td></tr>\n' +
    '</tbody>\n</table>\n';

  it('marks rows with ids and lists changed rows in order by kind', () => {
    const shown = decorateTable(html);
    expect(shown.shownRows).toBe(5);
    expect(shown.changed).toEqual([
      { kind: 'REPLACED', rowId: 2_000_002 },
      { kind: 'INSERTED', rowId: 3 },
      { kind: 'DELETED', rowId: 3_000_000 },
      { kind: 'REPLACED', rowId: 9_000_008 },
    ]);
    expect(shown.html).toContain(
      '<tr class="modify" data-row="2000002"><td class="index"><span class="jx-mark"></span>' +
        '<span class="jx-label">2:2</span></td>',
    );
    expect(shown.html).toContain('<tr data-row="1000001">');
  });

  it('leaves the head, gap rows and id-less rows alone', () => {
    const shown = decorateTable(html);
    expect(shown.html).toContain('<tr class="index"><td class="index">@:@</td>');
    expect(shown.html).toContain('<tr class="gap"><td class="index"></td>');
    expect(shown.html).toContain('<tr><td class="index">0:0</td>');
  });

  it('a table without a body has no rows', () => {
    expect(decorateTable('<table></table>')).toMatchObject({
      html: '<table></table>',
      rows: [],
      shownRows: 0,
      changed: [],
    });
  });

  it('cuts into head, body rows and foot that join back to the whole table', () => {
    const shown = decorateTable(html);
    const tight = (s: string) => s.replace(/>\n</g, '><');
    expect(tight(shown.head + shown.rows.join('') + shown.foot)).toBe(tight(shown.html));
    expect(shown.head.endsWith('<tbody>')).toBe(true);
    expect(shown.rows).toHaveLength(7);
    expect(shown.rows.every((r) => r.startsWith('<tr') && r.endsWith('</tr>'))).toBe(true);
    expect(shown.rows[2]).toContain('class="gap"');
    expect(shown.foot.startsWith('</tbody>')).toBe(true);
  });

  it('finds each row id at its body position, skipping id-less rows', () => {
    const { rowIndex, rows } = decorateTable(html);
    expect([...rowIndex]).toEqual([
      [1_000_001, 0],
      [2_000_002, 1],
      [3, 3],
      [3_000_000, 4],
      [9_000_008, 5],
    ]);
    for (const [id, i] of rowIndex) expect(rows[i]).toContain(`data-row="${id}"`);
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
