/** The fill colour of every text character of a page, read from its drawing instructions. */
import { OPS } from './ops';
import type { PlacedItem } from './page-words';

interface OperatorSource {
  getOperatorList(): Promise<{ fnArray: number[]; argsArray: unknown[] }>;
}

interface ColouredChar {
  ch: string;
  colour: string;
}

const compact = (text: string): string[] => Array.from(text.normalize('NFKC').replace(/\s/gu, ''));

/** Characters of the shown glyphs, each with the fill colour it was drawn in. */
export function glyphCharacters(fnArray: readonly number[], argsArray: readonly unknown[]) {
  const out: ColouredChar[] = [];
  const stack: string[] = [];
  let colour = '#000000';
  fnArray.forEach((fn, i) => {
    const args = argsArray[i] as unknown[] | null;
    switch (fn) {
      case OPS.save:
      case OPS.paintFormXObjectBegin:
      case OPS.beginGroup:
        stack.push(colour);
        break;
      case OPS.restore:
      case OPS.paintFormXObjectEnd:
      case OPS.endGroup:
        if (stack.length) colour = stack.pop() as string;
        break;
      case OPS.setFillRGBColor:
        colour = typeof args?.[0] === 'string' ? (args[0] as string).toLowerCase() : '';
        break;
      case OPS.setFillColorN:
      case OPS.setFillTransparent:
        colour = '';
        break;
      case OPS.showText:
        for (const glyph of (args?.[0] as unknown[]) ?? []) {
          const unicode = (glyph as { unicode?: unknown } | null)?.unicode;
          if (typeof unicode !== 'string') continue;
          for (const ch of compact(unicode)) out.push({ ch, colour });
        }
        break;
    }
  });
  return out;
}

const LOOK_AHEAD = 12;

/**
 * Colours of the items' characters (per code point of `str`), or null when fewer than 95 % of
 * the item characters found their glyph.
 */
export function alignColours(
  items: readonly PlacedItem[],
  glyphs: readonly ColouredChar[],
): Map<PlacedItem, string[]> | null {
  // Item characters in NFKC form without spaces, each remembering its source code point.
  const chars: { ch: string; item: PlacedItem; index: number }[] = [];
  const result = new Map<PlacedItem, string[]>();
  for (const item of items) {
    const points = Array.from(item.str);
    result.set(item, new Array<string>(points.length).fill(''));
    points.forEach((p, index) => {
      for (const ch of compact(p)) chars.push({ ch, item, index });
    });
  }
  if (!chars.length) return result;
  const coloured = new Array<string | undefined>(chars.length);
  let matched = 0;
  let i = 0;
  let g = 0;
  while (i < chars.length && g < glyphs.length) {
    if (chars[i].ch === glyphs[g].ch) {
      coloured[i] ??= glyphs[g].colour;
      matched++;
      i++;
      g++;
      continue;
    }
    let skip = 0;
    for (let k = 1; k <= LOOK_AHEAD && g + k < glyphs.length; k++) {
      if (glyphs[g + k].ch === chars[i].ch) {
        skip = k;
        break;
      }
    }
    if (skip) {
      g += skip;
      continue;
    }
    for (let k = 1; k <= LOOK_AHEAD && i + k < chars.length; k++) {
      if (chars[i + k].ch === glyphs[g].ch) {
        skip = k;
        break;
      }
    }
    if (skip) {
      i += skip;
      continue;
    }
    i++;
    g++;
  }
  if (matched < 0.95 * chars.length) return null;
  chars.forEach((c, k) => {
    const colours = result.get(c.item) as string[];
    if (!colours[c.index] && coloured[k] !== undefined) colours[c.index] = coloured[k] as string;
  });
  return result;
}

export async function characterColours(
  page: OperatorSource,
  items: readonly PlacedItem[],
): Promise<Map<PlacedItem, string[]> | null> {
  const { fnArray, argsArray } = await page.getOperatorList();
  return alignColours(items, glyphCharacters(fnArray, argsArray));
}
