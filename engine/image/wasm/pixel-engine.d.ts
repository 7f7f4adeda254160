// Types of the generated app/wasm/pixel-engine.js (copied there by engine/wasm/build.sh).

export interface EngineBox {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface EngineArea {
  box: EngineBox;
  pixels: number;
  changed: number;
}

export interface EnginePicture {
  width: number;
  height: number;
  data: Uint8Array;
}

export type EngineFailure = { ok: false; error: string };

export type EngineDiff =
  | {
      ok: true;
      misMatchPercentage: number;
      changedPixels: number;
      totalPixels: number;
      isSameDimensions: boolean;
      dimensionDifference: { width: number; height: number };
      diffBounds: EngineBox;
      /** data is a view into engine memory, valid until the next call: copy it out at once. */
      diff?: EnginePicture;
      areas: EngineArea[];
    }
  | EngineFailure;

export type EngineAreas =
  { ok: true; width: number; height: number; areas: EngineArea[] } | EngineFailure;

export type EngineCrops =
  | { ok: true; crops: { box: EngineBox; original: EnginePicture; modified: EnginePicture }[] }
  | EngineFailure;

/** Bytes in wasm memory; fill view() at once (it is invalidated by the next allocation). */
export interface PixelBuffer {
  view(): Uint8Array;
  size(): number;
  delete(): void;
}

export interface PixelEngineModule {
  PixelBuffer: new (size: number) => PixelBuffer;
  diff(
    original: PixelBuffer,
    originalWidth: number,
    originalHeight: number,
    modified: PixelBuffer,
    modifiedWidth: number,
    modifiedHeight: number,
    options: object | undefined,
    withImage: boolean,
  ): EngineDiff;
  findAreas(
    original: PixelBuffer,
    originalWidth: number,
    originalHeight: number,
    modified: PixelBuffer,
    modifiedWidth: number,
    modifiedHeight: number,
    options: object | undefined,
  ): EngineAreas;
  areaCrops(
    original: PixelBuffer,
    originalWidth: number,
    originalHeight: number,
    modified: PixelBuffer,
    modifiedWidth: number,
    modifiedHeight: number,
    options: object | undefined,
    count: number,
  ): EngineCrops;
  similarity(misMatchPercentage: number): { differ: string; similar: string };
  tolerances(
    ignore: string,
    sensitivity: string,
  ):
    | { ok: true; colour: number; brightness: number; alpha: number; contrast: number }
    | EngineFailure;
}

export default function createPixelEngine(options?: object): Promise<PixelEngineModule>;
