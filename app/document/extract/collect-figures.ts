/** The pictures drawn on every page of a document, with their boxes and fingerprints. */
import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';
import { fingerprint, type Fingerprint, type Pixels } from './fingerprint';
import { bitmapPixels } from './bitmap-pixels';
import { OPS } from './ops';
import type { FigureRecord } from './types';

type Matrix = number[];

const IDENTITY: Matrix = [1, 0, 0, 1, 0, 0];
const MIN_POINTS = 12;
export const IMAGE_WAIT_MS = 5000;

const multiply = (m: Matrix, n: ArrayLike<number>): Matrix => [
  m[0] * n[0] + m[2] * n[1],
  m[1] * n[0] + m[3] * n[1],
  m[0] * n[2] + m[2] * n[3],
  m[1] * n[2] + m[3] * n[3],
  m[0] * n[4] + m[2] * n[5] + m[4],
  m[1] * n[4] + m[3] * n[5] + m[5],
];

/** A picture's place on the page: its image and the matrix drawing the unit square. */
export interface Placement {
  /** Renderer object id, or the inline image itself. */
  image: string | object;
  matrix: Matrix;
}

/** Walks drawing instructions and lists every image drawn, with its full matrix. */
export function placements(
  fnArray: readonly number[],
  argsArray: readonly unknown[],
  viewTransform: ArrayLike<number>,
): Placement[] {
  const out: Placement[] = [];
  const stack: Matrix[] = [];
  let ctm = IDENTITY;
  const place = (image: string | object, local: Matrix) =>
    out.push({ image, matrix: multiply(multiply(Array.from(viewTransform), ctm), local) });
  fnArray.forEach((fn, i) => {
    const args = (argsArray[i] ?? []) as unknown[];
    switch (fn) {
      case OPS.save:
        stack.push(ctm);
        break;
      case OPS.restore:
        ctm = stack.pop() ?? ctm;
        break;
      case OPS.transform:
        ctm = multiply(ctm, args as number[]);
        break;
      case OPS.paintFormXObjectBegin: {
        stack.push(ctm);
        const m = args[0] as ArrayLike<number> | null;
        if (m && m.length === 6) ctm = multiply(ctm, m);
        break;
      }
      case OPS.paintFormXObjectEnd:
        ctm = stack.pop() ?? ctm;
        break;
      case OPS.paintImageXObject:
        if (typeof args[0] === 'string') place(args[0], IDENTITY);
        break;
      case OPS.paintInlineImageXObject:
        if (args[0] && typeof args[0] === 'object') place(args[0], IDENTITY);
        break;
      case OPS.paintImageXObjectRepeat: {
        const [id, sx, sy, positions] = args as [string, number, number, ArrayLike<number>];
        for (let k = 0; k + 1 < positions.length; k += 2) {
          place(id, [sx, 0, 0, sy, positions[k], positions[k + 1]]);
        }
        break;
      }
    }
  });
  return out;
}

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** Bounding box of the unit square under a matrix. */
export function unitBox(m: Matrix): Box {
  const xs = [m[4], m[0] + m[4], m[2] + m[4], m[0] + m[2] + m[4]];
  const ys = [m[5], m[1] + m[5], m[3] + m[5], m[1] + m[3] + m[5]];
  return {
    left: Math.min(...xs),
    top: Math.min(...ys),
    right: Math.max(...xs),
    bottom: Math.max(...ys),
  };
}

interface ImageObject {
  width: number;
  height: number;
  kind?: number;
  data?: Uint8Array | Uint8ClampedArray;
  bitmap?: CanvasImageSource;
}

function waitForObject(
  objs: PDFPageProxy['objs'],
  id: string,
  ms: number,
): Promise<ImageObject | null> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), ms);
    try {
      objs.get(id, (value: unknown) => {
        clearTimeout(timer);
        resolve((value as ImageObject | null) ?? null);
      });
    } catch {
      clearTimeout(timer);
      resolve(null);
    }
  });
}

async function fingerprintOf(image: ImageObject): Promise<Fingerprint | null> {
  if (image.bitmap) {
    const pixels = await bitmapPixels(image.bitmap);
    return pixels ? fingerprint(pixels) : null;
  }
  if (!image.data || !image.width || !image.height) return null;
  const kind = image.kind === 1 || image.kind === 2 ? image.kind : 3;
  return fingerprint({
    width: image.width,
    height: image.height,
    kind,
    data: image.data,
  } as Pixels);
}

export interface CollectOptions {
  waitMs?: number;
}

/** Pictures of one page, given the document-wide fingerprint cache. */
export async function pageFigures(
  page: PDFPageProxy,
  pageNumber: number,
  shared: Map<string, Promise<Fingerprint | null>>,
  options: CollectOptions = {},
): Promise<FigureRecord[]> {
  const view = page.getViewport({ scale: 1 });
  const { fnArray, argsArray } = await page.getOperatorList();
  const local = new Map<string, Promise<Fingerprint | null>>();
  const wait = options.waitMs ?? IMAGE_WAIT_MS;
  const seen = new Set<string>();
  const inlineIds = new Map<object, number>();
  const out: FigureRecord[] = [];
  for (const { image, matrix } of placements(fnArray, argsArray, view.transform)) {
    const box = unitBox(matrix);
    const clipped = {
      left: Math.max(0, box.left),
      top: Math.max(0, box.top),
      right: Math.min(view.width, box.right),
      bottom: Math.min(view.height, box.bottom),
    };
    const width = clipped.right - clipped.left;
    const height = clipped.bottom - clipped.top;
    if (width < MIN_POINTS || height < MIN_POINTS) continue;
    let key: string;
    if (typeof image === 'string') key = image;
    else {
      if (!inlineIds.has(image)) inlineIds.set(image, inlineIds.size);
      key = `inline:${inlineIds.get(image)}`;
    }
    const place = [clipped.left, clipped.top, clipped.right, clipped.bottom].map(Math.round);
    const seenKey = `${key}|${place.join(',')}`;
    if (seen.has(seenKey)) continue;
    seen.add(seenKey);
    let print: Fingerprint | null;
    if (typeof image === 'string') {
      const cache = image.startsWith('g_') ? shared : local;
      let pending = cache.get(image);
      if (!pending) {
        const objs = image.startsWith('g_') ? page.commonObjs : page.objs;
        pending = waitForObject(objs, image, wait).then((o) => (o ? fingerprintOf(o) : null));
        cache.set(image, pending);
      }
      print = await pending.catch(() => null);
    } else {
      print = await fingerprintOf(image as ImageObject).catch(() => null);
    }
    if (!print) continue;
    out.push({
      page: pageNumber,
      x: clipped.left / view.width,
      y: clipped.top / view.height,
      w: width / view.width,
      h: height / view.height,
      pt: { w: box.right - box.left, h: box.bottom - box.top },
      thumb: print.thumb,
      rgb: print.rgb,
    });
  }
  return out;
}

export async function collectFigures(
  doc: PDFDocumentProxy,
  options: CollectOptions = {},
): Promise<FigureRecord[]> {
  const shared = new Map<string, Promise<Fingerprint | null>>();
  const out: FigureRecord[] = [];
  for (let n = 1; n <= doc.numPages; n++) {
    const page = await doc.getPage(n);
    try {
      for (const figure of await pageFigures(page, n, shared, options)) out.push(figure);
    } finally {
      page.cleanup();
    }
  }
  return out;
}
