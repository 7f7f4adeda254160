/** The style table of a rich extraction: font, size and colour of every word. */
import type { PDFPageProxy } from 'pdfjs-dist';
import { describeFont, type FontDescription } from './font-description';
import { characterColours } from './glyph-colours';
import type { PageWord, PlacedItem } from './page-words';
import type { TextStyle } from './types';

interface LoadedFont {
  name?: string;
  bold?: boolean;
  italic?: boolean;
}

export class StyleTable {
  readonly entries: TextStyle[] = [];
  #index = new Map<string, number>();
  #fonts = new Map<string, FontDescription>();

  #font(page: PDFPageProxy, id: string): FontDescription {
    let found = this.#fonts.get(id);
    if (!found) {
      let loaded: LoadedFont | undefined;
      try {
        if (page.commonObjs.has(id)) loaded = page.commonObjs.get(id) as LoadedFont;
      } catch {
        loaded = undefined;
      }
      found = describeFont(loaded?.name || id, loaded ?? {});
      this.#fonts.set(id, found);
    }
    return found;
  }

  indexOf(style: TextStyle): number {
    const key = JSON.stringify([style.font, style.bold, style.italic, style.size, style.color]);
    let index = this.#index.get(key);
    if (index === undefined) {
      index = this.entries.length;
      this.entries.push(style);
      this.#index.set(key, index);
    }
    return index;
  }

  /** Sets `s` on every word of the page. */
  async assign(
    page: PDFPageProxy,
    items: readonly PlacedItem[],
    words: readonly PageWord[],
  ): Promise<void> {
    const colours = await characterColours(page, items).catch(() => null);
    for (const word of words) {
      const { item, index } = word.first;
      const font = this.#font(page, item.fontName ?? '');
      word.token.s = this.indexOf({
        font: font.family,
        bold: font.bold,
        italic: font.italic,
        size: Math.round(item.height * 100) / 100,
        color: colours?.get(item)?.[index] ?? '',
      });
    }
  }
}
