/** Where pdf.js finds its resource folders among the application's own files. */
export const PDFJS_ASSET_BASE = '/pdfjs/';
export const PDFJS_ASSET_FOLDERS = ['cmaps', 'standard_fonts', 'wasm', 'iccs'] as const;

/** Folder addresses on the page's own origin; `base` is any address of the page. */
export function assetUrls(base: string): {
  cMapUrl: string;
  standardFontDataUrl: string;
  wasmUrl: string;
  iccUrl: string;
} {
  const root = new URL(PDFJS_ASSET_BASE, base).href;
  return {
    cMapUrl: `${root}cmaps/`,
    standardFontDataUrl: `${root}standard_fonts/`,
    wasmUrl: `${root}wasm/`,
    iccUrl: `${root}iccs/`,
  };
}
