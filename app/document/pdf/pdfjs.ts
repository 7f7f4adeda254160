/** Loads pdf.js once, with its worker, and gives the options every document opens with. */
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import { assetUrls } from './assets';
import { addStreamIteration } from './stream-iterator';

export type Pdfjs = typeof import('pdfjs-dist');

let loading: Promise<Pdfjs> | undefined;

export function getPdfjs(): Promise<Pdfjs> {
  loading ??= (async () => {
    addStreamIteration();
    const pdfjs = await import('pdfjs-dist');
    pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
    return pdfjs;
  })().catch((error: unknown) => {
    loading = undefined;
    throw error;
  });
  return loading;
}

/** Options for `getDocument`: our own resource folders, no eval, extra font data kept. */
export function documentParams(
  data: Uint8Array,
  base: string = globalThis.location?.href ?? 'http://localhost/',
): {
  data: Uint8Array;
  cMapUrl: string;
  cMapPacked: boolean;
  standardFontDataUrl: string;
  wasmUrl: string;
  iccUrl: string;
  isEvalSupported: boolean;
  fontExtraProperties: boolean;
  useSystemFonts: boolean;
} {
  return {
    data,
    ...assetUrls(base),
    cMapPacked: true,
    isEvalSupported: false,
    fontExtraProperties: true,
    useSystemFonts: false,
  };
}
