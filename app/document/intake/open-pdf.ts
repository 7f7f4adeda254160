/** Opening a PDF with the renderer, asking for its password as often as needed. */
import type { LoadedDocument, PasswordCallback } from './types';

export interface OpenPdfDeps {
  /** Text extraction; the renderer's own by default. */
  extract?: (doc: LoadedDocument['doc']) => Promise<LoadedDocument['text']>;
}

export async function openPdf(
  _file: File,
  _ask?: PasswordCallback,
  _deps: OpenPdfDeps = {},
): Promise<LoadedDocument> {
  throw new Error('not yet');
}
