// The image tool's pixel worker: decodes the two pictures' bitmaps to RGBA once per picture,
// compares them and finds the changed areas in the engine, and paints the difference image
// into a bitmap. Every reply carries the id of its request.

import { loadPixelEngine, type RgbaPicture } from '$lib/image/pixel-engine';
import type { CompareRequest, WorkerReply } from './messages';

const pictures = new Map<string, RgbaPicture>();
let diffBuffer: Uint8Array | undefined;

function post(reply: WorkerReply, transfer: Transferable[] = []): void {
  self.postMessage(reply, { transfer });
}

function pixelsOf(bitmap: ImageBitmap): RgbaPicture {
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const ctx = canvas.getContext('2d', { willReadFrequently: true });
  if (!ctx) throw new Error('No 2-D canvas in the worker.');
  ctx.drawImage(bitmap, 0, 0);
  bitmap.close();
  const data = ctx.getImageData(0, 0, canvas.width, canvas.height);
  return { width: data.width, height: data.height, data: data.data };
}

function picture(ref: CompareRequest['original']): RgbaPicture | null {
  if (ref.bitmap) pictures.set(ref.key, pixelsOf(ref.bitmap));
  return pictures.get(ref.key) ?? null;
}

async function answer(r: CompareRequest): Promise<void> {
  post({ id: r.id, type: 'progress', stage: 'reading' });
  const original = picture(r.original);
  const modified = picture(r.modified);
  // Keep only the two pictures of this request.
  for (const key of [...pictures.keys()]) {
    if (key !== r.original.key && key !== r.modified.key) pictures.delete(key);
  }
  if (!original) return post({ id: r.id, type: 'missing', key: r.original.key });
  if (!modified) return post({ id: r.id, type: 'missing', key: r.modified.key });
  const engine = await loadPixelEngine();
  post({ id: r.id, type: 'progress', stage: 'comparing' });
  const { diff, ...result } = engine.diff(original, modified, r.options, true, diffBuffer);
  let image: ImageBitmap | null = null;
  if (diff) {
    post({ id: r.id, type: 'progress', stage: 'painting' });
    diffBuffer = diff.data;
    const pixels = new ImageData(
      new Uint8ClampedArray(
        diff.data.buffer as ArrayBuffer,
        diff.data.byteOffset,
        diff.data.byteLength,
      ),
      diff.width,
      diff.height,
    );
    image = await createImageBitmap(pixels);
  }
  post(
    {
      id: r.id,
      type: 'compare',
      result,
      image,
      width: original.width,
      height: original.height,
    },
    image ? [image] : [],
  );
}

self.onmessage = async (event: MessageEvent<CompareRequest>) => {
  const request = event.data;
  try {
    await answer(request);
  } catch (error) {
    post({
      id: request?.id ?? -1,
      type: 'error',
      message: error instanceof Error ? error.message : String(error),
    });
  }
};
