// The editor's own line diff, run as the diff worker runs it, on the cases the tool relies on.
import { linesDiffComputers } from 'monaco-editor/editor/common/diff/linesDiffComputers.js';
import { describe, expect, it } from 'vitest';
import { diffStatistics, toLineChange } from '../changes/line-change';
import type { DiffOptions } from './diff-types';
import { createProvider, FakeDocument, NEVER_CANCELLED, OPTIONS } from './test-diff-service';

const compute = (a: string, b: string, options: Partial<DiffOptions> = {}) =>
  linesDiffComputers
    .getDefault()
    .computeDiff(a.split('\n'), b.split('\n'), { ...OPTIONS, ...options });

const lineChanges = (a: string, b: string, options: Partial<DiffOptions> = {}) =>
  compute(a, b, options).changes.map(toLineChange);

describe('line diff engine', () => {
  it('finds two empty texts identical, in the worker and in the provider', async () => {
    expect(compute('', '').changes).toEqual([]);
    const diff = await createProvider().computeDiff(
      new FakeDocument(''),
      new FakeDocument(''),
      OPTIONS,
      NEVER_CANCELLED,
    );
    expect(diff.identical).toBe(true);
  });

  it('replaces the single empty original line by every modified line', async () => {
    const modified = 'one\ntwo\nthree';
    const expected = [
      {
        originalStartLineNumber: 1,
        originalEndLineNumber: 1,
        modifiedStartLineNumber: 1,
        modifiedEndLineNumber: 3,
        charChanges: [
          {
            originalStartLineNumber: 1,
            originalStartColumn: 1,
            originalEndLineNumber: 1,
            originalEndColumn: 1,
            modifiedStartLineNumber: 1,
            modifiedStartColumn: 1,
            modifiedEndLineNumber: 3,
            modifiedEndColumn: 6,
          },
        ],
      },
    ];
    expect(lineChanges('', modified)).toEqual(expected);
    const diff = await createProvider().computeDiff(
      new FakeDocument(''),
      new FakeDocument(modified),
      OPTIONS,
      NEVER_CANCELLED,
    );
    expect(diff.changes.map(toLineChange)).toEqual(expected);
    expect(diffStatistics(expected)).toEqual({ additions: 3, deletions: 1, changes: 1 });
  });

  it.each([
    [true, []],
    [
      false,
      [
        {
          originalStartLineNumber: 1,
          originalEndLineNumber: 1,
          modifiedStartLineNumber: 1,
          modifiedEndLineNumber: 1,
        },
      ],
    ],
  ])("'alpha' against '  alpha  ' with trim whitespace %s", (ignoreTrimWhitespace, expected) => {
    const changes = lineChanges('alpha', '  alpha  ', { ignoreTrimWhitespace });
    expect(changes.map(({ charChanges: _, ...lines }) => lines)).toEqual(expected);
  });

  it('reports a moved block of four lines as a deletion, an insertion and one move', () => {
    const block = [
      'function greet(name) {',
      '  const text = `Hello ${name}`;',
      '  console.log(text);',
      '}',
    ];
    const rest = [
      'let a = 1;',
      'let b = 2;',
      'let c = a + b;',
      'export { c };',
      'export { a, b };',
      '// end',
    ];
    const a = [...block, ...rest].join('\n');
    const b = [...rest, ...block].join('\n');
    const diff = compute(a, b, { computeMoves: true });
    const changes = diff.changes.map(toLineChange);
    expect(changes).toEqual([
      {
        originalStartLineNumber: 1,
        originalEndLineNumber: 4,
        modifiedStartLineNumber: 0,
        modifiedEndLineNumber: 0,
      },
      {
        originalStartLineNumber: 10,
        originalEndLineNumber: 0,
        modifiedStartLineNumber: 7,
        modifiedEndLineNumber: 10,
      },
    ]);
    expect(
      diff.moves.map((m) =>
        [m.lineRangeMapping.original, m.lineRangeMapping.modified].map((r) => [
          r.startLineNumber,
          r.endLineNumberExclusive,
        ]),
      ),
    ).toEqual([
      [
        [1, 5],
        [7, 11],
      ],
    ]);
    expect(diffStatistics(changes)).toEqual({ additions: 4, deletions: 4, changes: 2 });
    expect(compute(a, b).moves).toEqual([]);
  });

  it('counts added and removed lines over mixed changes', () => {
    const a = 'a\nb\nc\nd\ne\nf\ng\nh\ni';
    const b = 'a\nB\nc\nd\nnew 1\nnew 2\ne\nf\ng\ni';
    const changes = lineChanges(a, b);
    expect(
      changes.map((c) => [
        c.originalStartLineNumber,
        c.originalEndLineNumber,
        c.modifiedStartLineNumber,
        c.modifiedEndLineNumber,
      ]),
    ).toEqual([
      [2, 2, 2, 2],
      [4, 0, 5, 6],
      [8, 8, 9, 0],
    ]);
    expect(diffStatistics(changes)).toEqual({ additions: 3, deletions: 2, changes: 3 });
  });
});
