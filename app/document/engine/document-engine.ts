// The document engine in WebAssembly: loads the module (again after a failed
// load) and answers compare and filter requests. Records are packed into a
// few typed arrays and one string per side so that 100,000 words cross the
// boundary quickly; the reply comes back as JSON text.

import createDocumentEngine, { type DocumentEngineModule } from '../../wasm/document-engine.js';
import type { CompareReply, CompareRequest, FigureRecord, IgnoreOptions, WordToken } from './types';

let loading: Promise<DocumentEngineModule> | undefined;

/** Loads the engine on first use and keeps it; a failed load is tried again next time. */
export function loadDocumentEngine(
  create: () => Promise<DocumentEngineModule> = createDocumentEngine,
): Promise<DocumentEngineModule> {
  loading ??= create().catch((error: unknown) => {
    loading = undefined;
    throw error;
  });
  return loading;
}

const TOKEN_FIELDS = 6;
const FIGURE_FIELDS = 10 + 1024;

function fail(message: string): never {
  throw new TypeError(`document engine: ${message}`);
}

function packTokens(tokens: unknown, side: string): { texts: string; positions: Float64Array } {
  if (!Array.isArray(tokens)) fail(`the ${side} words must be a list`);
  const positions = new Float64Array(tokens.length * TOKEN_FIELDS);
  const texts = new Array<string>(tokens.length);
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i] as Partial<WordToken> | null;
    if (typeof t !== 'object' || t === null) fail(`${side}[${i}] is not a word record`);
    const text = t.text;
    if (typeof text !== 'string') fail(`${side}[${i}].text must be a string`);
    // Words hold no white space; a line feed would split the packed list.
    texts[i] = text.includes('\n') ? text.replace(/\n/g, ' ') : text;
    const o = i * TOKEN_FIELDS;
    positions[o] = Number(t.page);
    positions[o + 1] = Number(t.x);
    positions[o + 2] = Number(t.y);
    positions[o + 3] = Number(t.w);
    positions[o + 4] = Number(t.h);
    positions[o + 5] = t.sup === true ? 1 : 0;
  }
  return { texts: texts.join('\n'), positions };
}

function packFigures(figures: unknown, side: string): Float64Array {
  if (figures === undefined || figures === null) return new Float64Array(0);
  if (!Array.isArray(figures)) fail(`the ${side} pictures must be a list`);
  const out = new Float64Array(figures.length * FIGURE_FIELDS);
  figures.forEach((value, i) => {
    const f = value as Partial<FigureRecord> | null;
    if (typeof f !== 'object' || f === null) fail(`${side} picture ${i} is not a record`);
    const thumb = f.thumb;
    const rgb = f.rgb;
    if (!thumb || thumb.length !== 1024) fail(`${side} picture ${i} needs 1024 grid values`);
    if (!rgb || rgb.length !== 3) fail(`${side} picture ${i} needs a mean colour`);
    const o = i * FIGURE_FIELDS;
    out[o] = Number(f.page);
    out[o + 1] = Number(f.x);
    out[o + 2] = Number(f.y);
    out[o + 3] = Number(f.w);
    out[o + 4] = Number(f.h);
    out[o + 5] = Number(f.pt?.w);
    out[o + 6] = Number(f.pt?.h);
    for (let c = 0; c < 3; c++) out[o + 7 + c] = Number(rgb[c]);
    for (let c = 0; c < 1024; c++) out[o + 10 + c] = Number(thumb[c]);
  });
  return out;
}

function ignoreFlags(ignore: IgnoreOptions | undefined): number {
  return (ignore?.headersFooters ? 1 : 0) | (ignore?.footnotes ? 2 : 0);
}

/** Runs one comparison; any fault becomes the error reply. */
export function compareWith(module: DocumentEngineModule, request: unknown): CompareReply {
  try {
    if (typeof request !== 'object' || request === null) fail('the request must be a record');
    const r = request as Partial<CompareRequest>;
    const a = packTokens(r.original, 'original');
    const b = packTokens(r.modified, 'modified');
    const counts = r.pageCounts;
    if (typeof counts !== 'object' || counts === null) fail('pageCounts must be a record');
    const rich = r.rich ?? { moved: false, lists: false, formatting: false, images: false };
    const flags =
      (rich.moved ? 1 : 0) |
      (rich.lists ? 2 : 0) |
      (rich.formatting ? 4 : 0) |
      (rich.images ? 8 : 0);
    const json = module.compare(
      a.texts,
      a.positions,
      b.texts,
      b.positions,
      Number(counts.original),
      Number(counts.modified),
      flags,
      ignoreFlags(r.ignore),
      rich.images ? packFigures(r.figures?.original, 'original') : new Float64Array(0),
      rich.images ? packFigures(r.figures?.modified, 'modified') : new Float64Array(0),
    );
    return JSON.parse(json) as CompareReply;
  } catch (error) {
    return { t: 'e', d: error instanceof Error ? error.message : String(error) };
  }
}

/** Indices of the tokens the ignore filters keep. */
export function keepWith(
  module: DocumentEngineModule,
  tokens: unknown,
  ignore: IgnoreOptions,
): number[] {
  const { texts, positions } = packTokens(tokens, 'token');
  const kept = module.keep(texts, positions, ignoreFlags(ignore));
  if (typeof kept === 'string') fail(kept);
  return Array.from(kept);
}
