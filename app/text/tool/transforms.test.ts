import { describe, expect, it } from 'vitest';
import {
  beforeTransform,
  canRedo,
  canUndo,
  emptyHistory,
  recordTransform,
  redo,
  undo,
  undoAll,
  type TextPair,
} from './transform-history';
import { TRANSFORMS, type TransformId } from './transforms';

const run = (id: TransformId, text: string) => TRANSFORMS.find((t) => t.id === id)!.run(text);

describe('transforms', () => {
  it.each<[TransformId, string, string]>([
    ['lowercase', 'ÄBC Straße İ', 'äbc straße i̇'],
    ['uppercase', 'straße', 'STRASSE'],
    ['sortLines', 'item 10\r\nitem 2\r\nItem 1', 'Item 1\r\nitem 2\r\nitem 10'],
    ['sortLines', 'b\na\r\nc', 'a\r\nb\r\nc'],
    ['sortLines', 'é\ne\nd', 'd\né\ne'],
    ['dedupeLines', 'a\nb\na\nA\nb', 'a\nb\nA'],
    ['trimLines', '  a \n\tb\t', 'a\nb'],
    ['removeBlankLines', 'a\n\n   \nb\n', 'a\nb'],
  ])('%s of %j', (id, input, output) => {
    expect(run(id, input)).toBe(output);
  });
});

describe('transform history', () => {
  const p = (original: string, modified: string): TextPair => ({ original, modified });
  const A = p('a', 'A');
  const B = p('b', 'B');
  const C = p('c', 'C');

  it('undoes and redoes steps in order, and undo-all restores the oldest pair', () => {
    let h = recordTransform(beforeTransform(emptyHistory(), A), A, B);
    h = recordTransform(beforeTransform(h, B), B, C);
    expect(canUndo(h, C)).toBe(true);
    const [h1, back] = undo(h, C)!;
    expect(back).toEqual(B);
    expect(canRedo(h1, B)).toBe(true);
    const [h2, forward] = redo(h1, B)!;
    expect(forward).toEqual(C);
    const [h3, oldest] = undoAll(h2, C)!;
    expect(oldest).toEqual(A);
    expect(h3.undo).toEqual([]);
    // the redo list holds the newest step first, so redo brings back the oldest first
    expect(redo(h3, A)![1]).toEqual(B);
  });

  it('forgets earlier steps after a manual edit, and allows no undo right after it', () => {
    let h = recordTransform(emptyHistory(), A, B);
    const edited = p('b!', 'B');
    expect(canUndo(h, edited)).toBe(false);
    h = recordTransform(beforeTransform(h, edited), edited, C);
    expect(h.undo).toEqual([{ before: edited, after: C }]);
  });

  it('records nothing for a transform that changed nothing, and keeps the redo list then', () => {
    const [h] = undo(recordTransform(emptyHistory(), A, B), B)!;
    expect(recordTransform(h, A, A)).toBe(h);
    expect(canRedo(h, A)).toBe(true);
  });
});
