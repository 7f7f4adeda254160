import { describe, expect, it } from 'vitest';
import {
  makeQuote,
  newCommentId,
  normaliseComment,
  normaliseComments,
  parseComments,
} from './comment';

const textAnchor = {
  kind: 'text',
  side: 'modified',
  startLineNumber: 12,
  startColumn: 1,
  endLineNumber: 12,
  endColumn: 5,
};
const base = { id: 'a', anchor: textAnchor, text: 'Looks off', createdAt: 1000 };

describe('reading comments', () => {
  it.each([
    ['no anchor', { ...base, anchor: undefined }, null],
    ['unknown anchor kind', { ...base, anchor: { kind: 'box', x: 1, y: 2 } }, null],
    ['text anchor without a side', { ...base, anchor: { ...textAnchor, side: 'left' } }, null],
    [
      'text anchor with a text line number',
      { ...base, anchor: { ...textAnchor, startLineNumber: '3' } },
      null,
    ],
    ['point anchor missing y', { ...base, anchor: { kind: 'point', x: 0.5 } }, null],
    ['empty text', { ...base, text: '' }, null],
    ['blank text', { ...base, text: '  \n ' }, null],
    ['not a record', 'hello', null],
  ])('drops a comment with %s', (_, value, expected) => {
    expect(normaliseComment(value)).toBe(expected);
  });

  it.each([
    ['an unknown diffType', { diffType: 'word' }, { diffType: 'text' }],
    ['a known diffType', { diffType: 'pdf' }, { diffType: 'pdf' }],
    ['no author name', {}, { authorName: 'Guest', authorId: null }],
    ['"Anonymous"', { authorName: 'Anonymous' }, { authorName: 'Guest' }],
    ['a real author', { authorName: 'Ada', authorId: 'u1' }, { authorName: 'Ada', authorId: 'u1' }],
    ['no updatedAt', {}, { createdAt: 1000, updatedAt: 1000 }],
    ['a detached flag', { detached: true }, { detached: true }],
    ['a long quote', { quote: ' a\n\n  b ' }, { quote: 'a b' }],
  ])('reads %s', (_, extra, expected) => {
    expect(normaliseComment({ ...base, ...extra })).toMatchObject(expected);
  });

  it('keeps a point anchor and the extra fields tools add to anchors', () => {
    const c = normaliseComment({ ...base, anchor: { kind: 'point', x: 0.25, y: 0.5, page: 3 } });
    expect(c?.anchor).toEqual({ kind: 'point', x: 0.25, y: 0.5, page: 3 });
  });

  it('reads malformed storage as no comments and drops repeated ids', () => {
    expect(parseComments('{not json')).toEqual([]);
    expect(parseComments('{"a":1}')).toEqual([]);
    expect(
      normaliseComments([base, { ...base, text: 'again' }, { ...base, id: 'b' }]).map((c) => c.id),
    ).toEqual(['a', 'b']);
  });
});

describe('quotes', () => {
  it('cuts a 300-character selection to 119 characters and "…"', () => {
    const quote = makeQuote('x'.repeat(300))!;
    expect(quote).toBe('x'.repeat(119) + '…');
    expect(Array.from(quote)).toHaveLength(120);
  });

  it('keeps exactly 120 characters, collapses white space and counts characters not code units', () => {
    expect(makeQuote('y'.repeat(120))).toBe('y'.repeat(120));
    expect(makeQuote('  one\t\ttwo\nthree  ')).toBe('one two three');
    expect(makeQuote('😀'.repeat(130))).toBe('😀'.repeat(119) + '…');
    expect(makeQuote('   ')).toBeUndefined();
  });
});

describe('comment ids', () => {
  it('uses a UUID when there is one, else "ann-{ms}-{base36}"', () => {
    expect(newCommentId(() => 'uuid-1')).toBe('uuid-1');
    expect(newCommentId(null, 1700000000000)).toMatch(/^ann-1700000000000-[0-9a-z]+$/);
  });
});
