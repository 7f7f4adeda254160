/** Undo and redo of whole transforms: each step holds the pair of texts before and after. */

export interface TextPair {
  original: string;
  modified: string;
}

export interface Step {
  before: TextPair;
  after: TextPair;
}

export interface TransformHistory {
  undo: Step[];
  redo: Step[];
}

export const emptyHistory = (): TransformHistory => ({ undo: [], redo: [] });

const same = (a: TextPair, b: TextPair) => a.original === b.original && a.modified === b.modified;
const last = <T>(list: readonly T[]): T | undefined => list[list.length - 1];

/** Before a transform: an edit since the last step forgets the undo list. */
export function beforeTransform(h: TransformHistory, current: TextPair): TransformHistory {
  const top = last(h.undo);
  return top && same(top.after, current) ? h : { ...h, undo: [] };
}

/** After a transform: a change is recorded and the redo list emptied; no change records nothing. */
export function recordTransform(
  h: TransformHistory,
  before: TextPair,
  after: TextPair,
): TransformHistory {
  if (same(before, after)) return h;
  return { undo: [...h.undo, { before, after }], redo: [] };
}

export const canUndo = (h: TransformHistory, current: TextPair): boolean => {
  const top = last(h.undo);
  return !!top && same(top.after, current);
};

export const canRedo = (h: TransformHistory, current: TextPair): boolean => {
  const top = last(h.redo);
  return !!top && same(top.before, current);
};

/** The history after undoing the last step and the pair to restore; null when not possible. */
export function undo(h: TransformHistory, current: TextPair): [TransformHistory, TextPair] | null {
  if (!canUndo(h, current)) return null;
  const step = last(h.undo)!;
  return [{ undo: h.undo.slice(0, -1), redo: [...h.redo, step] }, step.before];
}

export function redo(h: TransformHistory, current: TextPair): [TransformHistory, TextPair] | null {
  if (!canRedo(h, current)) return null;
  const step = last(h.redo)!;
  return [{ undo: [...h.undo, step], redo: h.redo.slice(0, -1) }, step.after];
}

/** Every undo step moves to the redo list, newest first; the oldest before-pair comes back. */
export function undoAll(
  h: TransformHistory,
  current: TextPair,
): [TransformHistory, TextPair] | null {
  if (!canUndo(h, current)) return null;
  const moved = [...h.undo].reverse();
  return [{ undo: [], redo: [...h.redo, ...moved] }, h.undo[0].before];
}
