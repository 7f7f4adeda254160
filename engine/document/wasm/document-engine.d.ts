// Types of the generated app/wasm/document-engine.js (copied there by engine/wasm/build.sh).

export interface DocumentEngineModule {
  /**
   * Compares two documents. Texts are joined with line feeds; positions hold
   * page, x, y, w, h, sup (0/1) per token; pictures hold page, x, y, w, h,
   * pt.w, pt.h, r, g, b and 1024 grid values each. `rich`: 1 moved, 2 lists,
   * 4 formatting, 8 images; `ignore`: 1 headers/footers, 2 footnotes.
   * Returns the reply record as JSON text.
   */
  compare(
    textsA: string,
    positionsA: Float64Array,
    textsB: string,
    positionsB: Float64Array,
    pagesA: number,
    pagesB: number,
    rich: number,
    ignore: number,
    figuresA: Float64Array,
    figuresB: Float64Array,
  ): string;
  /**
   * Indices of the tokens kept by the ignore filters (1 headers/footers,
   * 2 footnotes), or the reason the tokens could not be read.
   */
  keep(texts: string, positions: Float64Array, ignore: number): Int32Array | string;
}

export default function createDocumentEngine(options?: object): Promise<DocumentEngineModule>;
