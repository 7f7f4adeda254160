import { describe, expect, it } from 'vitest';
import type { Anchor, Comment } from './comment';
import { anchorKey, buildThreads, stepIndex } from './threads';

let seq = 0;
function comment(anchor: Anchor, createdAt: number, extra: Partial<Comment> = {}): Comment {
  seq++;
  return {
    id: `c${seq}`,
    diffType: 'text',
    anchor,
    authorId: null,
    authorName: 'Guest',
    text: `comment ${seq}`,
    createdAt,
    updatedAt: createdAt,
    detached: false,
    ...extra,
  };
}
const line = (side: 'original' | 'modified', n: number): Anchor => ({
  kind: 'text',
  side,
  startLineNumber: n,
  startColumn: 1,
  endLineNumber: n,
  endColumn: 9,
});
const point = (x: number, y: number): Anchor => ({ kind: 'point', x, y });

describe('threads', () => {
  it('builds anchor keys for text, point and detached comments', () => {
    expect(anchorKey(comment(line('modified', 12), 0))).toBe('text:modified:12');
    expect(anchorKey(comment(point(0.5, 1 / 3), 0))).toBe('point:0.5000:0.3333');
    expect(anchorKey(comment(point(0.5, 0.5), 0, { id: 'z', detached: true }))).toBe('detached:z');
  });

  it('joins comments on one line of a side, oldest first, and numbers original before modified', () => {
    const late = comment(line('modified', 12), 300, { quote: 'second quote' });
    const early = comment(line('modified', 12), 100);
    const orig = comment(line('original', 12), 200);
    const first = comment(line('modified', 3), 400, { quote: 'q' });
    const threads = buildThreads([late, early, orig, first]);
    expect(threads.map((t) => [t.number, t.key])).toEqual([
      [1, 'text:original:12'],
      [2, 'text:modified:3'],
      [3, 'text:modified:12'],
    ]);
    expect(threads[2].comments.map((c) => c.id)).toEqual([early.id, late.id]);
    expect(threads[2].quote).toBe('second quote');
  });

  it('orders points by y then x, and detached threads last by their first comment time', () => {
    const lostLate = comment(point(0, 0), 900, { detached: true });
    const lostEarly = comment(point(0, 0), 50, { detached: true });
    const lower = comment(point(0.1, 0.9), 10);
    const right = comment(point(0.8, 0.2), 20);
    const left = comment(point(0.2, 0.2), 30);
    const keys = buildThreads([lostLate, lower, lostEarly, right, left]).map(
      (t) => t.comments[0].id,
    );
    expect(keys).toEqual([left.id, right.id, lower.id, lostEarly.id, lostLate.id]);
  });

  it('steps cyclically through the threads', () => {
    expect([
      stepIndex(2, 3, 1),
      stepIndex(0, 3, -1),
      stepIndex(-1, 3, 1),
      stepIndex(-1, 3, -1),
    ]).toEqual([0, 2, 0, 2]);
    expect(stepIndex(0, 0, 1)).toBe(-1);
  });
});
