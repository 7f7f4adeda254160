/** Lines and words of one page from its placed text items (page view units, y downwards). */
import type { WordToken } from './types';

/** A text item mapped into the page view. */
export interface PlacedItem {
  str: string;
  /** Baseline start. */
  x: number;
  y: number;
  /** Advance width. */
  width: number;
  height: number;
  /** Renderer font identifier (kept for styles). */
  fontName?: string;
}

/** A word before it becomes a token: the items its first and last characters came from. */
export interface PageWord {
  token: WordToken;
  first: { item: PlacedItem; index: number };
}

const SUPERSCRIPT_SIGN = /^[\u00b9\u00b2\u00b3\u2070-\u207f]$/u;
const SPACE = /\s/u;

export const isSuperscriptSign = (ch: string): boolean => SUPERSCRIPT_SIGN.test(ch);

/** Items grouped into lines, each line's items in x order. */
export function groupLines(items: readonly PlacedItem[]): PlacedItem[][] {
  const sorted = [...items].sort((a, b) => a.y - b.y || a.x - b.x);
  const lines: PlacedItem[][] = [];
  let line: PlacedItem[] = [];
  let tallest: PlacedItem | undefined;
  for (const item of sorted) {
    if (tallest && Math.abs(item.y - tallest.y) <= Math.max(item.height, tallest.height) / 2) {
      line.push(item);
      if (item.height > tallest.height) tallest = item;
    } else {
      if (line.length) lines.push(line);
      line = [item];
      tallest = item;
    }
  }
  if (line.length) lines.push(line);
  for (const l of lines) l.sort((a, b) => a.x - b.x);
  return lines;
}

/** One character of a line's text and where it came from (-1 for inserted separators). */
interface LineText {
  chars: string[];
  item: number[];
  index: number[];
  sup: boolean[];
  /** Code points of every item of the line. */
  points: string[][];
}

function isSpace(ch: string): boolean {
  const c = ch.charCodeAt(0);
  if (c < 128) return c === 32 || (c >= 9 && c <= 13);
  return SPACE.test(ch);
}

/** The text of a line with, for every character, where it came from. */
export function lineText(line: readonly PlacedItem[]): LineText {
  let tallest = line[0];
  for (const item of line) if (item.height > tallest.height) tallest = item;
  const sup = line.map(
    (item) => item.height < 0.8 * tallest.height && tallest.y - item.y > 0.15 * tallest.height,
  );
  const out: LineText = { chars: [], item: [], index: [], sup, points: [] };
  const push = (ch: string, item: number, index: number) => {
    out.chars.push(ch);
    out.item.push(item);
    out.index.push(index);
  };
  const endsBlank = () => out.chars.length === 0 || isSpace(out.chars[out.chars.length - 1]);
  line.forEach((item, i) => {
    if (i > 0) {
      const prev = line[i - 1];
      const gap = item.x - (prev.x + prev.width);
      if ((gap > 0.2 * prev.height || sup[i] !== sup[i - 1]) && !endsBlank()) push(' ', -1, -1);
    }
    const points = Array.from(item.str);
    out.points.push(points);
    for (let index = 0; index < points.length; index++) {
      const ch = points[index];
      if (index > 0) {
        const before = points[index - 1];
        if (
          !isSpace(before) &&
          !isSpace(ch) &&
          isSuperscriptSign(before) !== isSuperscriptSign(ch)
        ) {
          push(' ', -1, -1);
        }
      }
      push(ch, i, index);
    }
  });
  return out;
}

/** Words of one page and its non-blank lines of text. */
export function pageWords(
  items: readonly PlacedItem[],
  page: number,
  width: number,
  height: number,
): { words: PageWord[]; lines: string[] } {
  const words: PageWord[] = [];
  const lines: string[] = [];
  for (const line of groupLines(items)) {
    const text = lineText(line);
    let start = -1;
    for (let i = 0; i <= text.chars.length; i++) {
      const blank = i === text.chars.length || isSpace(text.chars[i]);
      if (!blank && start < 0) start = i;
      if (blank && start >= 0) {
        words.push(makeWord(line, text, start, i, page, width, height));
        start = -1;
      }
    }
    const joined = text.chars.join('');
    if (joined.trim()) lines.push(joined);
  }
  return { words, lines };
}

function makeWord(
  line: readonly PlacedItem[],
  text: LineText,
  start: number,
  end: number,
  page: number,
  pageWidth: number,
  pageHeight: number,
): PageWord {
  // Words never start or end on a separator: separators are blanks.
  const firstItem = text.item[start];
  const lastItem = text.item[end - 1];
  const a = line[firstItem];
  const b = line[lastItem];
  const left = a.x + (a.width * text.index[start]) / text.points[firstItem].length;
  const right = b.x + (b.width * (text.index[end - 1] + 1)) / text.points[lastItem].length;
  const l = Math.max(a.height, b.height);
  let raw = '';
  let ascii = true;
  let allSigns = true;
  for (let i = start; i < end; i++) {
    const ch = text.chars[i];
    raw += ch;
    if (ch.charCodeAt(0) > 127) ascii = false;
    if (allSigns && !isSuperscriptSign(ch)) allSigns = false;
  }
  const token: WordToken = {
    page,
    text: ascii ? raw : raw.normalize('NFKC'),
    x: left / pageWidth,
    y: (a.y - 0.86 * l) / pageHeight,
    w: Math.max(right - left, 1) / pageWidth,
    h: (1.1 * l) / pageHeight,
  };
  if (text.sup[firstItem] || allSigns) token.sup = true;
  return { token, first: { item: a, index: text.index[start] } };
}
