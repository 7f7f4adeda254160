// The image tool's pixel worker: decodes each picture to RGBA once, compares the two and finds
// the changed areas in the engine, and paints the difference image into the Highlight view's
// canvas (handed over by the page), so that no pixel work runs on the interface thread.
// Every reply carries the id of its request.

import { loadPixelEngine, type RgbaPicture } from '$lib/image/pixel-engine';
import type { CompareRequest, WorkerReply, WorkerRequest } from './messages';

const pictures = new Map<string, RgbaPicture>();
let diffBuffer: Uint8Array | undefined;
let lastDiff: ImageData | null = null;
let screen: OffscreenCanvas | null = null;

// Load and warm up the engine while the first pictures are sent and read (a
// failure here is retried by the first comparison).
void loadPixelEngine().catch(() => undefined);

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

async function picture(ref: CompareRequest['original']): Promise<RgbaPicture | null> {
  if (ref.blob) pictures.set(ref.key, pixelsOf(await createImageBitmap(ref.blob)));
  else if (ref.bitmap) pictures.set(ref.key, pixelsOf(ref.bitmap));
  return pictures.get(ref.key) ?? null;
}

function paintScreen(): void {
  if (!screen || !lastDiff) return;
  if (screen.width !== lastDiff.width) screen.width = lastDiff.width;
  if (screen.height !== lastDiff.height) screen.height = lastDiff.height;
  screen.getContext('2d')?.putImageData(lastDiff, 0, 0);
}

async function compare(r: CompareRequest): Promise<void> {
  post({ id: r.id, type: 'progress', stage: 'reading' });
  const original = await picture(r.original);
  const modified = await picture(r.modified);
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
  lastDiff = null;
  if (diff) {
    post({ id: r.id, type: 'progress', stage: 'painting' });
    diffBuffer = diff.data;
    lastDiff = new ImageData(
      new Uint8ClampedArray(
        diff.data.buffer as ArrayBuffer,
        diff.data.byteOffset,
        diff.data.byteLength,
      ),
      diff.width,
      diff.height,
    );
    paintScreen();
    if (r.bitmap) image = await createImageBitmap(lastDiff);
  }
  post(
    {
      id: r.id,
      type: 'compare',
      result,
      diffWidth: diff?.width ?? 0,
      diffHeight: diff?.height ?? 0,
      image,
      width: original.width,
      height: original.height,
    },
    image ? [image] : [],
  );
}

async function png(id: number): Promise<void> {
  if (!lastDiff) return post({ id, type: 'png', blob: null });
  const canvas = new OffscreenCanvas(lastDiff.width, lastDiff.height);
  canvas.getContext('2d')?.putImageData(lastDiff, 0, 0);
  post({ id, type: 'png', blob: await canvas.convertToBlob({ type: 'image/png' }) });
}

self.onmessage = async (event: MessageEvent<WorkerRequest>) => {
  const request = event.data;
  try {
    if (request.type === 'screen') {
      screen = request.canvas;
      paintScreen();
    } else if (request.type === 'png') await png(request.id);
    else await compare(request);
  } catch (error) {
    post({
      id: request?.id ?? -1,
      type: 'error',
      message: error instanceof Error ? error.message : String(error),
    });
  }
};
