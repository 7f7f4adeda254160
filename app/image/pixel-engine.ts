// The pixel difference engine, running in WebAssembly. Each picture's RGBA bytes
// are copied once into engine memory and stay there while the same array comes
// again (so a picture's bytes must not be changed in place between runs: a new
// picture comes as a new array); figures, changed areas and the difference
// image come back as plain records.

import createPixelEngine, {
  type EngineBox,
  type PixelBuffer,
  type PixelEngineModule,
} from '../wasm/pixel-engine.js';
import { warmUp } from './pixel-warm-up.js';

/** RGBA pixels, rows top to bottom (an ImageData fits). */
export interface RgbaPicture {
  width: number;
  height: number;
  data: Uint8Array | Uint8ClampedArray | ArrayBuffer;
}

export interface PixelBox {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** Comparison options as the options menu names them; missing fields take their defaults. */
export interface PixelOptions {
  highlightColor?: string;
  transparency?: number;
  diffType?:
    'movement' | 'flat' | 'flatDifferenceIntensity' | 'movementDifferenceIntensity' | 'diffOnly';
  ignore?: 'ignoreLess' | 'ignoreColors' | 'ignoreAntialiasing' | 'ignoreAlpha';
  sensitivity?: 'highest' | 'high' | 'normal' | 'low' | 'lowest';
  resize?: boolean;
  compareRegion?: PixelBox | null;
  ignoreRegions?: PixelBox[];
  /** Memory one run may take beyond the two pictures, in bytes (default 1 GiB); larger runs are refused. */
  maxMemoryBytes?: number;
}

/** A changed area: box in original-picture pixels (right and bottom exclusive). */
export interface ChangedArea {
  box: PixelBox;
  pixels: number;
  changed: number;
}

export interface PixelDiffResult {
  misMatchPercentage: number;
  changedPixels: number;
  totalPixels: number;
  isSameDimensions: boolean;
  dimensionDifference: { width: number; height: number };
  diffBounds: PixelBox;
  /** The difference image (absent when not asked for). */
  diff?: { width: number; height: number; data: Uint8Array };
  /** Changed areas; empty when no pixel changed. */
  areas: ChangedArea[];
  analysisTime: number;
}

export interface AreaSearchResult {
  width: number;
  height: number;
  areas: ChangedArea[];
}

export interface AreaCrop {
  box: PixelBox;
  original: { width: number; height: number; data: Uint8Array };
  modified: { width: number; height: number; data: Uint8Array };
}

export interface PixelEngine {
  /**
   * Compares two pictures; with `image` false the difference image is not painted.
   * The difference image is copied into `target` when it has the right length and
   * is not either picture's memory (a caller running repeatedly hands back the
   * previous result's buffer: fresh memory costs more to touch than the comparison),
   * else into a new array.
   */
  diff(
    original: RgbaPicture,
    modified: RgbaPicture,
    options?: PixelOptions,
    image?: boolean,
    target?: Uint8Array | ArrayBuffer,
  ): PixelDiffResult;
  findAreas(original: RgbaPicture, modified: RgbaPicture, options?: PixelOptions): AreaSearchResult;
  areaCrops(
    original: RgbaPicture,
    modified: RgbaPicture,
    options?: PixelOptions,
    count?: number,
  ): AreaCrop[];
  /** The shown similarity, both with two decimals. */
  similarity(misMatchPercentage: number): { differ: string; similar: string };
}

/** Request record of the pixel worker. */
export type PixelRequest =
  | {
      type: 'compare';
      original: RgbaPicture;
      modified: RgbaPicture;
      options?: PixelOptions;
      image?: boolean;
      /** The previous reply's difference image, handed back to be painted into again. */
      target?: Uint8Array | ArrayBuffer;
    }
  | { type: 'areas'; original: RgbaPicture; modified: RgbaPicture; options?: PixelOptions }
  | {
      type: 'crops';
      original: RgbaPicture;
      modified: RgbaPicture;
      options?: PixelOptions;
      count?: number;
    };

/** Reply record of the pixel worker: one result, or an error with its message. */
export type PixelReply =
  | { type: 'compare'; payload: PixelDiffResult }
  | { type: 'areas'; payload: AreaSearchResult }
  | { type: 'crops'; payload: AreaCrop[] }
  | { type: 'error'; message: string };

let loading: Promise<PixelEngine> | undefined;

/** Loads the engine on first use and keeps it (a worker may call this as it starts). */
export function loadPixelEngine(): Promise<PixelEngine> {
  loading ??= createPixelEngine().then(
    (module) => {
      try {
        warmUp(module);
      } catch {
        // only a speed-up: the comparisons themselves report their own failures
      }
      return wrap(module);
    },
    (error: unknown) => {
      loading = undefined; // let a later call try again
      throw error;
    },
  );
  return loading;
}

function bytesOf(picture: RgbaPicture, side: string): Uint8Array {
  if (typeof picture !== 'object' || picture === null) {
    throw new TypeError(`The ${side} picture is missing.`);
  }
  const { data } = picture;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (data instanceof Uint8Array || data instanceof Uint8ClampedArray) {
    return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  }
  throw new TypeError(`The ${side} picture has no RGBA bytes.`);
}

/** `target` when it can take the difference image: right length, sharing no memory with a picture. */
function usableTarget(
  target: unknown,
  length: number,
  pictures: RgbaPicture[],
): Uint8Array | undefined {
  // A buffer transferred away since has length 0 (and no view can be made on it).
  if (!(target instanceof ArrayBuffer || target instanceof Uint8Array)) return undefined;
  if (target.byteLength !== length) return undefined;
  const bytes = target instanceof ArrayBuffer ? new Uint8Array(target) : target;
  const shared = pictures.some(({ data }) =>
    data instanceof ArrayBuffer ? data === bytes.buffer : data.buffer === bytes.buffer,
  );
  return shared ? undefined : bytes;
}

function size(value: unknown): number {
  return typeof value === 'number' ? value : Number.NaN;
}

function unwrap<T extends { ok: boolean }>(result: T | { ok: false; error: string }): T {
  if (!result.ok) throw new Error((result as { error: string }).error);
  return result as T;
}

const box = (b: EngineBox): PixelBox => ({
  left: b.left,
  top: b.top,
  right: b.right,
  bottom: b.bottom,
});

function wrap(module: PixelEngineModule): PixelEngine {
  // The last picture of each side stays in engine memory, known by its bytes'
  // array: a re-run on the same arrays (an option change) copies nothing.
  const kept: Record<'original' | 'modified', { data: object; buffer: PixelBuffer } | null> = {
    original: null,
    modified: null,
  };

  function engineCopy(picture: RgbaPicture, side: 'original' | 'modified'): PixelBuffer {
    const bytes = bytesOf(picture, side);
    const last = kept[side];
    if (last && last.data === picture.data && last.buffer.size() === bytes.length) {
      return last.buffer;
    }
    kept[side] = null;
    last?.buffer.delete();
    const buffer = new module.PixelBuffer(bytes.length);
    try {
      buffer.view().set(bytes);
    } catch (error) {
      buffer.delete();
      throw error;
    }
    kept[side] = { data: picture.data, buffer };
    return buffer;
  }

  function withBuffers<T>(
    original: RgbaPicture,
    modified: RgbaPicture,
    work: (a: PixelBuffer, b: PixelBuffer) => T,
  ): T {
    return work(engineCopy(original, 'original'), engineCopy(modified, 'modified'));
  }

  return {
    diff(original, modified, options, image = true, target) {
      const started = performance.now();
      const r = unwrap(
        withBuffers(original, modified, (a, b) => {
          const result = module.diff(
            a,
            size(original.width),
            size(original.height),
            b,
            size(modified.width),
            size(modified.height),
            options,
            image,
          );
          // The image is a view into engine memory: copy it before anything else runs.
          if (result.ok && result.diff) {
            const view = result.diff.data;
            const copy =
              usableTarget(target, view.length, [original, modified]) ??
              new Uint8Array(view.length);
            copy.set(view);
            result.diff = { ...result.diff, data: copy };
          }
          return result;
        }),
      );
      return {
        misMatchPercentage: r.misMatchPercentage,
        changedPixels: r.changedPixels,
        totalPixels: r.totalPixels,
        isSameDimensions: r.isSameDimensions,
        dimensionDifference: r.dimensionDifference,
        diffBounds: box(r.diffBounds),
        ...(r.diff ? { diff: r.diff } : {}),
        areas: r.areas,
        analysisTime: performance.now() - started,
      };
    },
    findAreas(original, modified, options) {
      const r = unwrap(
        withBuffers(original, modified, (a, b) =>
          module.findAreas(
            a,
            size(original.width),
            size(original.height),
            b,
            size(modified.width),
            size(modified.height),
            options,
          ),
        ),
      );
      return { width: r.width, height: r.height, areas: r.areas };
    },
    areaCrops(original, modified, options, count = 6) {
      const r = unwrap(
        withBuffers(original, modified, (a, b) =>
          module.areaCrops(
            a,
            size(original.width),
            size(original.height),
            b,
            size(modified.width),
            size(modified.height),
            options,
            count,
          ),
        ),
      );
      return r.crops;
    },
    similarity(misMatchPercentage) {
      return module.similarity(misMatchPercentage);
    },
  };
}

/** Answers one worker request record with one reply record. */
export async function answerPixelRequest(request: unknown): Promise<PixelReply> {
  try {
    if (typeof request !== 'object' || request === null) {
      throw new TypeError('pixel diff: the request must be a record {type, original, modified}');
    }
    const r = request as PixelRequest;
    const engine = await loadPixelEngine();
    switch (r.type) {
      case 'compare':
        return {
          type: 'compare',
          payload: engine.diff(r.original, r.modified, r.options, r.image ?? true, r.target),
        };
      case 'areas':
        return { type: 'areas', payload: engine.findAreas(r.original, r.modified, r.options) };
      case 'crops':
        return {
          type: 'crops',
          payload: engine.areaCrops(r.original, r.modified, r.options, r.count),
        };
      default:
        throw new TypeError(
          `pixel diff: unknown request type ${String((r as { type?: unknown }).type)}`,
        );
    }
  } catch (error) {
    return { type: 'error', message: error instanceof Error ? error.message : String(error) };
  }
}

/** Pixel buffers of a reply, to transfer rather than copy out of the worker. */
export function transferablesOf(reply: PixelReply): ArrayBuffer[] {
  const out: ArrayBuffer[] = [];
  const add = (data?: Uint8Array) => {
    if (data && data.buffer instanceof ArrayBuffer) out.push(data.buffer);
  };
  if (reply.type === 'compare') add(reply.payload.diff?.data);
  if (reply.type === 'crops') {
    for (const crop of reply.payload) {
      add(crop.original.data);
      add(crop.modified.data);
    }
  }
  return out;
}
