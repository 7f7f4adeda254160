/** Opening a PDF with the renderer, asking for its password as often as needed. */
import type { PDFDocumentProxy } from 'pdfjs-dist';
import { extractText } from '../extract/extract-text';
import type { DocumentText } from '../extract/types';
import { documentParams, getPdfjs } from '../pdf/pdfjs';
import { openFailedText } from './messages';
import { LoadCancelled, LoadError, type LoadedDocument, type PasswordCallback } from './types';

/** The renderer's reason for asking: a wrong earlier password. */
const INCORRECT_PASSWORD = 2;

interface LoadingTask {
  promise: Promise<PDFDocumentProxy>;
  onPassword: ((update: (password: string) => void, reason: number) => void) | null;
  destroy(): Promise<void>;
}

export interface OpenPdfDeps {
  /** Starts the renderer's loading of a copy of the bytes. */
  load?: (data: Uint8Array) => Promise<LoadingTask>;
  extract?: (doc: PDFDocumentProxy) => Promise<DocumentText>;
}

async function defaultLoad(data: Uint8Array): Promise<LoadingTask> {
  const pdfjs = await getPdfjs();
  return pdfjs.getDocument(documentParams(data)) as unknown as LoadingTask;
}

/** The renderer's message without its closing full stop. */
function detailOf(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return message.trim().replace(/\.+$/, '');
}

/**
 * Opens the file and extracts its text. Fails with LoadCancelled when no password is given, and
 * with LoadError carrying the notice text when the renderer refuses the file.
 */
export async function openPdf(
  file: File,
  ask?: PasswordCallback,
  deps: OpenPdfDeps = {},
): Promise<LoadedDocument> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const task = await (deps.load ?? defaultLoad)(bytes.slice());
  let cancelled = false;
  let password: string | undefined;
  task.onPassword = (update, reason) => {
    const stop = () => {
      cancelled = true;
      void task.destroy();
    };
    if (!ask) return stop();
    ask(file.name, reason === INCORRECT_PASSWORD).then((answer) => {
      if (answer === null || answer === undefined) return stop();
      password = answer;
      update(answer);
    }, stop);
  };
  let doc: PDFDocumentProxy;
  try {
    doc = await task.promise;
  } catch (error) {
    if (cancelled) throw new LoadCancelled();
    throw new LoadError(openFailedText(file.name, detailOf(error)), { cause: error });
  }
  let text: DocumentText;
  try {
    text = await (deps.extract ?? ((d) => extractText(d)))(doc);
  } catch (error) {
    await doc.destroy().catch(() => {});
    throw error;
  }
  return { file, bytes, doc, text, ...(password !== undefined ? { password } : {}) };
}
