/** Finding a phrase in both documents' words, across word boundaries. */
import type { DocSide, PageRect, WordToken } from './types';

export type FindMatch = { side: DocSide; rects: PageRect[] };

/** Trimmed, white space runs made one space, lower case. */
export const normalizeQuery = (query: string): string =>
  query.trim().replace(/\s+/g, ' ').toLowerCase();

type SearchText = { text: string; starts: number[]; lengths: number[] };

const texts = new WeakMap<readonly WordToken[], SearchText>();

/** The words lower-cased and joined by single spaces, built once per token list. */
function searchText(tokens: readonly WordToken[]): SearchText {
  let made = texts.get(tokens);
  if (made) return made;
  const parts: string[] = [];
  const starts: number[] = [];
  const lengths: number[] = [];
  let at = 0;
  for (const t of tokens) {
    const lower = t.text.toLowerCase();
    starts.push(at);
    lengths.push(lower.length);
    parts.push(lower);
    at += lower.length + 1;
  }
  made = { text: parts.join(' '), starts, lengths };
  texts.set(tokens, made);
  return made;
}

/** Index of the token holding character `at` (a separator belongs to the word before it). */
function tokenAt(starts: readonly number[], at: number): number {
  let lo = 0;
  let hi = starts.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (starts[mid] <= at) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

function sameLine(a: PageRect, b: PageRect): boolean {
  return a.page === b.page && Math.abs(a.y - b.y) < Math.max(a.h, b.h) / 2;
}

/** Rectangles of the characters [start, end) of the joined text. */
export function matchRects(tokens: readonly WordToken[], start: number, end: number): PageRect[] {
  const { starts, lengths } = searchText(tokens);
  const first = tokenAt(starts, start);
  const last = tokenAt(starts, end - 1);
  const rects: PageRect[] = [];
  for (let i = first; i <= last; i++) {
    const t = tokens[i];
    const length = Math.max(lengths[i], 1);
    const from = Math.max(0, Math.min(length, start - starts[i]));
    const to = Math.max(0, Math.min(length, end - starts[i]));
    const part = {
      page: t.page,
      x: t.x + (t.w * from) / length,
      y: t.y,
      w: (t.w * Math.max(to - from, 1)) / length,
      h: t.h,
    };
    const prev = rects.at(-1);
    if (prev && sameLine(prev, part)) {
      const right = Math.max(prev.x + prev.w, part.x + part.w);
      const bottom = Math.max(prev.y + prev.h, part.y + part.h);
      prev.x = Math.min(prev.x, part.x);
      prev.y = Math.min(prev.y, part.y);
      prev.w = right - prev.x;
      prev.h = bottom - prev.y;
    } else {
      rects.push(part);
    }
  }
  return rects;
}

/** Every occurrence, overlapping ones included, in one side's words. */
export function findInSide(
  tokens: readonly WordToken[],
  query: string,
  side: DocSide,
): FindMatch[] {
  const needle = normalizeQuery(query);
  if (!needle || tokens.length === 0) return [];
  const { text } = searchText(tokens);
  const found: FindMatch[] = [];
  for (let at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
    found.push({ side, rects: matchRects(tokens, at, at + needle.length) });
  }
  return found;
}

/** The original's matches, then the modified's. */
export function findInBoth(
  original: readonly WordToken[],
  modified: readonly WordToken[],
  query: string,
): FindMatch[] {
  return [...findInSide(original, query, 'original'), ...findInSide(modified, query, 'modified')];
}

/** The find bar's count text. */
export function findCountText(query: string, count: number, active: number): string {
  if (!normalizeQuery(query)) return 'Whole document';
  return count === 0 ? 'No matches' : `${active + 1} of ${count}`;
}

/** The next match index after stepping, wrapping around. */
export const stepMatch = (active: number, count: number, delta: -1 | 1): number =>
  count === 0 ? 0 : (active + delta + count) % count;
