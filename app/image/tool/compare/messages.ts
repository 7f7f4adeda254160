/** Messages between the image tool and its pixel worker; requests and replies carry an id. */
import type { PixelDiffResult, PixelOptions } from '$lib/image/pixel-engine';

/**
 * A side's picture: its key and, when the worker has not seen that key yet, its bytes (decoded
 * in the worker) or a bitmap made here (for what only an image element can draw, like SVG).
 */
export interface PictureRef {
  key: string;
  blob?: Blob;
  bitmap?: ImageBitmap;
}

export interface CompareRequest {
  id: number;
  type: 'compare';
  original: PictureRef;
  modified: PictureRef;
  options: PixelOptions;
  /** Send the difference image back as a bitmap (when no screen canvas is attached). */
  bitmap: boolean;
}

/** The canvas of the Highlight view, handed over: the worker paints every new result into it. */
export interface ScreenRequest {
  id: number;
  type: 'screen';
  canvas: OffscreenCanvas | null;
}

/** The last difference image as PNG. */
export interface PngRequest {
  id: number;
  type: 'png';
}

export type WorkerRequest = CompareRequest | ScreenRequest | PngRequest;

export type CompareStage = 'reading' | 'comparing' | 'painting';

export type WorkerReply =
  | { id: number; type: 'progress'; stage: CompareStage }
  | {
      id: number;
      type: 'compare';
      result: Omit<PixelDiffResult, 'diff'>;
      /** Size of the difference image (0 × 0 when none was painted). */
      diffWidth: number;
      diffHeight: number;
      /** The difference image, when asked for. */
      image: ImageBitmap | null;
      /** The original picture's size (the area search's frame). */
      width: number;
      height: number;
    }
  | { id: number; type: 'png'; blob: Blob | null }
  | { id: number; type: 'missing'; key: string }
  | { id: number; type: 'error'; message: string };
