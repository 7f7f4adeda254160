/** The request the tool sends for one comparison of two loaded documents. */
import type { CompareRequest, FigureRecord, WordToken } from '../engine';
import type { DocOptions } from './options';

export type SideInput = {
  tokens: readonly WordToken[];
  pageCount: number;
  /** Read with OCR: no formatting or picture comparison. */
  ocr: boolean;
  /** Rich tokens and style table, when formatting is compared. */
  rich?: { tokens: readonly WordToken[]; styles: unknown[] };
  figures?: FigureRecord[];
};

/** Whether formatting and pictures are compared: asked for, and neither side read with OCR. */
export function richFlags(
  options: DocOptions,
  original: { ocr: boolean },
  modified: { ocr: boolean },
) {
  const native = !original.ocr && !modified.ocr;
  return {
    moved: options.moved,
    lists: options.lists,
    formatting: options.formatting && native,
    images: options.images && native,
  };
}

export function compareRequest(
  options: DocOptions,
  original: SideInput,
  modified: SideInput,
): CompareRequest {
  const rich = richFlags(options, original, modified);
  const tokensOf = (s: SideInput) => [...(rich.formatting && s.rich ? s.rich.tokens : s.tokens)];
  const request: CompareRequest = {
    original: tokensOf(original),
    modified: tokensOf(modified),
    pageCounts: { original: original.pageCount, modified: modified.pageCount },
    rich,
    ignore: { headersFooters: options.headersFooters, footnotes: options.footnotes },
  };
  if (rich.formatting) {
    request.styles = {
      original: original.rich?.styles ?? [],
      modified: modified.rich?.styles ?? [],
    };
  }
  if (rich.images) {
    request.figures = { original: original.figures ?? [], modified: modified.figures ?? [] };
  }
  return request;
}
