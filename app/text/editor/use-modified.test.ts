import { describe, expect, it } from 'vitest';
import { leftEdit, type LeftEdit } from './use-modified';

/** Applies an edit to a text the way the editor would (1-based lines and columns). */
function apply(text: string, edit: LeftEdit): string {
  const lines = text.split('\n');
  const offset = (line: number, column: number) =>
    lines.slice(0, line - 1).reduce((n, l) => n + l.length + 1, 0) + column - 1;
  const start = offset(edit.startLineNumber, edit.startColumn);
  const end = offset(edit.endLineNumber, edit.endColumn);
  return text.slice(0, start) + edit.text + text.slice(end);
}

/** Copies modified lines [ms, me) over original lines [s, e). */
function useModified(
  original: string,
  modified: string,
  s: number,
  e: number,
  ms: number,
  me: number,
) {
  const lines = original.split('\n');
  const replacement = modified.split('\n').slice(ms - 1, me - 1);
  const edit = leftEdit(lines.length, s, e, replacement, '\n', (n) => lines[n - 1].length);
  return apply(original, edit);
}

describe('use this change on the left', () => {
  it.each([
    ['a replaced middle line', 'a\nb\nc', 'a\nB\nc', 2, 3, 2, 3, 'a\nB\nc'],
    ['lines inserted on the right', 'a\nc', 'a\nb1\nb2\nc', 2, 2, 2, 4, 'a\nb1\nb2\nc'],
    ['lines removed on the right', 'a\nx\ny\nc', 'a\nc', 2, 4, 2, 2, 'a\nc'],
    // the change runs to the end of the original: no line break is added or left over
    ['a changed last line', 'a\nb', 'a\nB', 2, 3, 2, 3, 'a\nB'],
    ['last lines removed', 'a\nb\nc', 'a', 2, 4, 2, 2, 'a'],
    ['lines added at the end', 'a', 'a\nb\nc', 2, 2, 2, 4, 'a\nb\nc'],
    ['the whole text replaced', 'x\ny', 'p\nq\nr', 1, 3, 1, 4, 'p\nq\nr'],
    ['the whole text removed', 'x\ny', '', 1, 3, 1, 1, ''],
  ])('%s', (_, original, modified, s, e, ms, me, result) => {
    expect(useModified(original, modified, s, e, ms, me)).toBe(result);
  });

  it('keeps the original line ending', () => {
    const edit = leftEdit(2, 2, 3, ['B', 'C'], '\r\n', () => 1);
    expect(edit.text).toBe('\r\nB\r\nC');
    expect(leftEdit(3, 2, 3, ['B'], '\r\n', () => 1).text).toBe('B\r\n');
  });
});
