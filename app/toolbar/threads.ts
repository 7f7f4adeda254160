/** Comments grouped by place, in the order the tools number them. */
import type { Anchor, Comment, Side } from './comment';

export interface Thread {
  key: string;
  /** 1, 2, 3 … in list order. */
  number: number;
  anchor: Anchor;
  detached: boolean;
  /** Oldest first. */
  comments: Comment[];
  quote?: string;
}

export function anchorKey(comment: Pick<Comment, 'id' | 'anchor' | 'detached'>): string {
  if (comment.detached) return `detached:${comment.id}`;
  const a = comment.anchor;
  if (a.kind === 'text') return `text:${a.side}:${a.startLineNumber}`;
  return `point:${a.x.toFixed(4)}:${a.y.toFixed(4)}`;
}

const SIDE_ORDER: Record<Side, number> = { original: 0, modified: 1 };

function compareAnchors(a: Anchor, b: Anchor): number {
  if (a.kind === 'text' && b.kind === 'text') {
    return SIDE_ORDER[a.side] - SIDE_ORDER[b.side] || a.startLineNumber - b.startLineNumber;
  }
  if (a.kind === 'point' && b.kind === 'point') return a.y - b.y || a.x - b.x;
  // A tool uses one kind of anchor; should both occur, text places come first.
  return a.kind === 'text' ? -1 : 1;
}

const byTime = (a: Comment, b: Comment) => a.createdAt - b.createdAt;

/** Attached threads by place, then detached ones by their first comment's time. */
export function buildThreads(comments: readonly Comment[]): Thread[] {
  const groups = new Map<string, Comment[]>();
  for (const comment of comments) {
    const key = anchorKey(comment);
    const group = groups.get(key);
    if (group) group.push(comment);
    else groups.set(key, [comment]);
  }
  const threads = [...groups].map(([key, list]) => {
    const sorted = [...list].sort(byTime);
    return {
      key,
      number: 0,
      anchor: sorted[0].anchor,
      detached: sorted[0].detached,
      comments: sorted,
      quote: sorted.find((c) => c.quote)?.quote,
    };
  });
  const attached = threads
    .filter((t) => !t.detached)
    .sort((a, b) => compareAnchors(a.anchor, b.anchor));
  const detached = threads
    .filter((t) => t.detached)
    .sort((a, b) => a.comments[0].createdAt - b.comments[0].createdAt);
  return [...attached, ...detached].map((t, i) => ({ ...t, number: i + 1 }));
}

/** The thread that holds a comment's place, if any. */
export function threadOf(threads: readonly Thread[], key: string): Thread | undefined {
  return threads.find((t) => t.key === key);
}

/** The next (delta 1) or previous (delta -1) index, wrapping round; -1 for an empty list. */
export function stepIndex(current: number, count: number, delta: 1 | -1): number {
  if (count <= 0) return -1;
  if (current < 0 || current >= count) return delta > 0 ? 0 : count - 1;
  return (current + delta + count) % count;
}
