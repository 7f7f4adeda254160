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

interface Char {
  ch: string;
  /** Index into the line's items and the character's index in that item; -1 for separators. */
  item: number;
  index: number;
}

/** The text of a line with, for every character, where it came from. */
export function lineText(line: readonly PlacedItem[]): { chars: Char[]; sup: boolean[] } {
  let tallest = line[0];
  for (const item of line) if (item.height > tallest.height) tallest = item;
  const sup = line.map(
    (item) => item.height < 0.8 * tallest.height && tallest.y - item.y > 0.15 * tallest.height,
  );
  const chars: Char[] = [];
  const endsBlank = () => chars.length === 0 || SPACE.test(chars[chars.length - 1].ch);
  line.forEach((item, i) => {
    if (i > 0) {
      const prev = line[i - 1];
      const gap = item.x - (prev.x + prev.width);
      if ((gap > 0.2 * prev.height || sup[i] !== sup[i - 1]) && !endsBlank()) {
        chars.push({ ch: ' ', item: -1, index: -1 });
      }
    }
    const points = Array.from(item.str);
    points.forEach((ch, index) => {
      const before = index > 0 ? points[index - 1] : undefined;
      if (
        before !== undefined &&
        !SPACE.test(before) &&
        !SPACE.test(ch) &&
        isSuperscriptSign(before) !== isSuperscriptSign(ch)
      ) {
        chars.push({ ch: ' ', item: -1, index: -1 });
      }
      chars.push({ ch, item: i, index });
    });
  });
  return { chars, sup };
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
    const { chars, sup } = lineText(line);
    const text = chars.map((c) => c.ch).join('');
    if (!text.trim()) continue;
    lines.push(text);
    let start = -1;
    for (let i = 0; i <= chars.length; i++) {
      const blank = i === chars.length || SPACE.test(chars[i].ch);
      if (!blank && start < 0) start = i;
      if (blank && start >= 0) {
        words.push(makeWord(line, sup, chars.slice(start, i), page, width, height));
        start = -1;
      }
    }
  }
  return { words, lines };
}

function edge(item: PlacedItem, index: number): number {
  return item.x + (item.width * index) / Array.from(item.str).length;
}

function makeWord(
  line: readonly PlacedItem[],
  sup: readonly boolean[],
  chars: readonly Char[],
  page: number,
  pageWidth: number,
  pageHeight: number,
): PageWord {
  // Words never start or end on a separator: separators are blanks.
  const first = chars[0];
  const last = chars[chars.length - 1];
  const a = line[first.item];
  const b = line[last.item];
  const left = edge(a, first.index);
  const right = edge(b, last.index + 1);
  const l = Math.max(a.height, b.height);
  const token: WordToken = {
    page,
    text: chars
      .map((c) => c.ch)
      .join('')
      .normalize('NFKC'),
    x: left / pageWidth,
    y: (a.y - 0.86 * l) / pageHeight,
    w: Math.max(right - left, 1) / pageWidth,
    h: (1.1 * l) / pageHeight,
  };
  if (sup[first.item] || chars.every((c) => isSuperscriptSign(c.ch))) token.sup = true;
  return { token, first: { item: a, index: first.index } };
}
