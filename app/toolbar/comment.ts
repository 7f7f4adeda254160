/** Comments on a comparison: their records and how stored ones are read. */

export type DiffType = 'text' | 'image' | 'pdf' | 'excel' | 'csv';
export type Side = 'original' | 'modified';

export interface TextAnchor {
  kind: 'text';
  side: Side;
  startLineNumber: number;
  startColumn: number;
  endLineNumber: number;
  endColumn: number;
  [extra: string]: unknown;
}

export interface PointAnchor {
  kind: 'point';
  x: number;
  y: number;
  [extra: string]: unknown;
}

export type Anchor = TextAnchor | PointAnchor;

export interface Comment {
  id: string;
  diffType: DiffType;
  anchor: Anchor;
  authorId: string | null;
  authorName: string;
  authorAvatar?: string;
  quote?: string;
  text: string;
  createdAt: number;
  updatedAt: number;
  detached: boolean;
}

const DIFF_TYPES: readonly DiffType[] = ['text', 'image', 'pdf', 'excel', 'csv'];
export const GUEST_NAME = 'Guest';
export const QUOTE_LIMIT = 120;

const isNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

export function isAnchor(value: unknown): value is Anchor {
  if (!value || typeof value !== 'object') return false;
  const a = value as Record<string, unknown>;
  if (a.kind === 'text') {
    return (
      (a.side === 'original' || a.side === 'modified') &&
      isNumber(a.startLineNumber) &&
      isNumber(a.startColumn) &&
      isNumber(a.endLineNumber) &&
      isNumber(a.endColumn)
    );
  }
  return a.kind === 'point' && isNumber(a.x) && isNumber(a.y);
}

/** White space collapsed and trimmed; cut to 119 characters and "…" when over 120. */
export function makeQuote(raw: string | undefined | null): string | undefined {
  if (typeof raw !== 'string') return undefined;
  const quote = raw.replace(/\s+/g, ' ').trim();
  if (!quote) return undefined;
  const chars = Array.from(quote);
  return chars.length > QUOTE_LIMIT ? chars.slice(0, QUOTE_LIMIT - 1).join('') + '…' : quote;
}

export function newCommentId(
  /** null where no UUID source exists. */
  uuid: (() => string) | null = globalThis.crypto?.randomUUID?.bind(globalThis.crypto) ?? null,
  now = Date.now(),
): string {
  if (uuid) return uuid();
  return `ann-${now}-${Math.random().toString(36).slice(2, 10)}`;
}

function time(value: unknown, fallback: number): number {
  if (isNumber(value)) return value;
  if (typeof value === 'string') {
    const parsed = Date.parse(value);
    if (Number.isFinite(parsed)) return parsed;
  }
  return fallback;
}

/** A stored or received comment as a valid record, or null when it has no anchor or no text. */
export function normaliseComment(value: unknown, now = Date.now()): Comment | null {
  if (!value || typeof value !== 'object') return null;
  const c = value as Record<string, unknown>;
  if (!isAnchor(c.anchor)) return null;
  if (typeof c.text !== 'string' || c.text.trim() === '') return null;
  const name = typeof c.authorName === 'string' ? c.authorName.trim() : '';
  const createdAt = time(c.createdAt, now);
  const comment: Comment = {
    id: typeof c.id === 'string' && c.id ? c.id : newCommentId(),
    diffType: DIFF_TYPES.includes(c.diffType as DiffType) ? (c.diffType as DiffType) : 'text',
    anchor: { ...c.anchor },
    authorId: typeof c.authorId === 'string' && c.authorId ? c.authorId : null,
    authorName: !name || name === 'Anonymous' ? GUEST_NAME : name,
    text: c.text,
    createdAt,
    updatedAt: time(c.updatedAt, createdAt),
    detached: c.detached === true,
  };
  if (typeof c.authorAvatar === 'string' && c.authorAvatar) comment.authorAvatar = c.authorAvatar;
  const quote = makeQuote(c.quote as string | undefined);
  if (quote) comment.quote = quote;
  return comment;
}

/** Reads a list, dropping what is not a valid comment and repeated ids. */
export function normaliseComments(value: unknown, now = Date.now()): Comment[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const out: Comment[] = [];
  for (const item of value) {
    const comment = normaliseComment(item, now);
    if (!comment || seen.has(comment.id)) continue;
    seen.add(comment.id);
    out.push(comment);
  }
  return out;
}

/** Parses a stored JSON list; anything malformed reads as no comments. */
export function parseComments(raw: string | null): Comment[] {
  if (!raw) return [];
  try {
    return normaliseComments(JSON.parse(raw));
  } catch {
    return [];
  }
}
