import { describe, expect, it } from 'vitest';
import { anchorKey, buildThreads, type Comment } from '$lib/toolbar';
import { countingRequester } from './counting-requester';
import { rowAnchor, rowQuote, textViewComments } from './row-comments';

const comment = (id: string, rowId: number, extra: Partial<Comment> = {}): Comment => ({
  id,
  diffType: 'csv',
  anchor: rowAnchor(rowId),
  authorId: null,
  authorName: 'Guest',
  text: 'note',
  createdAt: 1,
  updatedAt: 1,
  detached: false,
  ...extra,
});

describe('row comments in the text view', () => {
  it('shows a changed row on both sides at line position + 1, with one number', () => {
    const comments = [comment('a', 4_000_007), comment('b', 2_000_000), comment('c', 9)];
    const threads = buildThreads(comments);
    const { comments: placed, numbers } = textViewComments(comments, threads);
    const where = placed.map((c) => [
      c.id,
      c.anchor.kind === 'text' && c.anchor.side,
      c.anchor.kind === 'text' && c.anchor.startLineNumber,
    ]);
    expect(where).toEqual([
      ['a:original', 'original', 5],
      ['a:modified', 'modified', 8],
      ['b:original', 'original', 3],
      ['c:modified', 'modified', 10],
    ]);
    const numberOfRow = (rowId: number) =>
      threads.find((t) => t.anchor.kind === 'text' && t.anchor.startLineNumber === rowId)!.number;
    expect(numbers.get(anchorKey(placed[0]))).toBe(numberOfRow(4_000_007));
    expect(numbers.get(anchorKey(placed[1]))).toBe(numberOfRow(4_000_007));
    expect(numbers.get(anchorKey(placed[3]))).toBe(numberOfRow(9));
  });

  it('leaves detached comments out', () => {
    const comments = [comment('a', 4_000_007, { detached: true })];
    expect(textViewComments(comments, buildThreads(comments)).comments).toEqual([]);
  });
});

it('quotes the non-empty cells from the third on', () => {
  const cells = ['2:2', '->', ' A1 ', '', 'Bolt→Nut'].map((textContent) => ({ textContent }));
  expect(rowQuote({ children: cells } as unknown as Element)).toBe('A1, Bolt→Nut');
  expect(rowQuote(null)).toBe('');
});

it('counts alignments and re-renders separately', async () => {
  const seen: { diff: number; render: number }[] = [];
  const requester = countingRequester({ request: async () => ({ t: 'e' as const, d: 'x' }) }, (c) =>
    seen.push(c),
  );
  await requester.request({ type: 'diff', original: [], modified: [], flags: {} });
  await requester.request({ type: 'render', flags: {} });
  await requester.request({ type: 'render', flags: {} });
  expect(seen.at(-1)).toEqual({ diff: 1, render: 2 });
});
