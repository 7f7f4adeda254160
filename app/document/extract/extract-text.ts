/** Word extraction from a PDF document's text items, page by page. */
import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';
import type { TextItem } from 'pdfjs-dist/types/src/display/api';
import { pageWords, type PlacedItem } from './page-words';
import { StyleTable } from './styles';
import type { DocumentText, PageSize, WordToken } from './types';

export interface ExtractOptions {
  /** Also fill the style table (font, size, colour per word). */
  rich?: boolean;
}

type Matrix = readonly number[];

const multiply = (m: Matrix, n: Matrix): number[] => [
  m[0] * n[0] + m[2] * n[1],
  m[1] * n[0] + m[3] * n[1],
  m[0] * n[2] + m[2] * n[3],
  m[1] * n[2] + m[3] * n[3],
  m[0] * n[4] + m[2] * n[5] + m[4],
  m[1] * n[4] + m[3] * n[5] + m[5],
];

type TextContent = Awaited<ReturnType<PDFPageProxy['getTextContent']>>;

const textOf = (page: PDFPageProxy): Promise<TextContent> =>
  page.getTextContent({ disableNormalization: true });

/** The page's text items in page view units; items without text or height are left out. */
export async function placedItems(
  page: PDFPageProxy,
  fetched?: TextContent,
): Promise<{
  size: PageSize;
  items: PlacedItem[];
}> {
  const view = page.getViewport({ scale: 1 });
  const content = fetched ?? (await textOf(page));
  const items: PlacedItem[] = [];
  for (const raw of content.items) {
    const item = raw as Partial<TextItem>;
    if (typeof item.str !== 'string' || item.str === '' || !item.transform) continue;
    const m = multiply(view.transform, item.transform);
    const height = Math.hypot(m[2], m[3]);
    if (!height) continue;
    items.push({
      str: item.str,
      x: m[4],
      y: m[5],
      width: item.width ?? 0,
      height,
      fontName: item.fontName,
    });
  }
  return { size: { width: view.width, height: view.height }, items };
}

export async function extractPage(
  page: PDFPageProxy,
  pageNumber: number,
  styles?: StyleTable,
  fetched?: TextContent,
): Promise<{ size: PageSize; tokens: WordToken[]; lines: string[] }> {
  const { size, items } = await placedItems(page, fetched);
  const { words, lines } = pageWords(items, pageNumber, size.width, size.height);
  if (styles) await styles.assign(page, items, words);
  return { size, tokens: words.map((w) => w.token), lines };
}

export async function extractText(
  doc: PDFDocumentProxy,
  options: ExtractOptions = {},
): Promise<DocumentText> {
  const sizes: PageSize[] = [];
  const tokens: WordToken[] = [];
  const lines: string[] = [];
  const styles = options.rich ? new StyleTable() : undefined;
  // The next page's text is asked for while this one is being read, so the renderer's
  // worker never waits on this thread. A failure is reported where the page is awaited.
  const fetchPage = (n: number) =>
    doc.getPage(n).then(async (page) => ({ page, content: await textOf(page) }));
  let next = fetchPage(1);
  next.catch(() => {});
  for (let n = 1; n <= doc.numPages; n++) {
    const { page, content } = await next;
    if (n < doc.numPages) {
      next = fetchPage(n + 1);
      next.catch(() => {});
    }
    try {
      const result = await extractPage(page, n, styles, content);
      sizes.push(result.size);
      for (const t of result.tokens) tokens.push(t);
      for (const l of result.lines) lines.push(l);
    } finally {
      page.cleanup();
    }
  }
  const text: DocumentText = { sizes, tokens, text: lines.join('\n'), source: 'native' };
  if (styles) text.styles = styles.entries;
  return text;
}
