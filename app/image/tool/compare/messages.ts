/** Messages between the image tool and its pixel worker; every one carries its request id. */
import type { PixelDiffResult, PixelOptions } from '$lib/image/pixel-engine';

/** A side's picture: its key, and the bitmap when the worker has not seen that key yet. */
export interface PictureRef {
  key: string;
  bitmap?: ImageBitmap;
}

export interface CompareRequest {
  id: number;
  type: 'compare';
  original: PictureRef;
  modified: PictureRef;
  options: PixelOptions;
}

export type CompareStage = 'reading' | 'comparing' | 'painting';

export type WorkerReply =
  | { id: number; type: 'progress'; stage: CompareStage }
  | {
      id: number;
      type: 'compare';
      result: Omit<PixelDiffResult, 'diff'>;
      /** The difference image, when any was painted. */
      image: ImageBitmap | null;
      /** The original picture's size (the area search's frame). */
      width: number;
      height: number;
    }
  | { id: number; type: 'missing'; key: string }
  | { id: number; type: 'error'; message: string };
