/** Loads pdf.js once, with its worker, and gives the options every document opens with. */
export type Pdfjs = typeof import('pdfjs-dist');

export async function getPdfjs(): Promise<Pdfjs> {
  throw new Error('not yet');
}

/** Options for `getDocument`: our own resource folders, no eval, extra font data kept. */
export function documentParams(_data: Uint8Array, _password?: string): Record<string, unknown> {
  throw new Error('not yet');
}
