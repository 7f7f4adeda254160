/** A side's loaded document and the errors of loading one. */
import type { PDFDocumentProxy } from 'pdfjs-dist';
import type { DocumentText } from '../extract/types';

export type Side = 'original' | 'modified';

export interface LoadedDocument {
  /** The PDF as opened (a converted input is a new file named "….pdf"). */
  file: File;
  /** Kept as loaded; the renderer only ever gets copies. */
  bytes: Uint8Array;
  doc: PDFDocumentProxy;
  text: DocumentText;
  password?: string;
}

/** Returns the password, or null/undefined when the user gives none. */
export type PasswordCallback = (
  fileName: string,
  isRetry: boolean,
) => Promise<string | null | undefined>;

/** The user cancelled (a password prompt or the upload consent); nothing is shown. */
export class LoadCancelled extends Error {
  constructor() {
    super('cancelled');
    this.name = 'LoadCancelled';
  }
}

/** A failure whose message is the text to show. */
export class LoadError extends Error {
  constructor(message: string, options?: ErrorOptions) {
    super(message, options);
    this.name = 'LoadError';
  }
}
