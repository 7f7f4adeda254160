/** ImageMagick's conversion to PNG, run in its own worker started when the first file needs it. */

type Reply = { id: number; png?: Uint8Array; error?: string };

let worker: Worker | undefined;
let nextId = 1;
const waiting = new Map<
  number,
  { resolve: (png: Uint8Array) => void; reject: (e: Error) => void }
>();

function start(): Worker {
  if (worker) return worker;
  const w = new Worker(new URL('./magick.worker.ts', import.meta.url), { type: 'module' });
  w.onmessage = (event: MessageEvent<Reply>) => {
    const { id, png, error } = event.data;
    const pending = waiting.get(id);
    waiting.delete(id);
    if (!pending) return;
    if (png) pending.resolve(png);
    else pending.reject(new Error(error ?? 'conversion failed'));
  };
  w.onerror = () => {
    // A worker that cannot start fails everything waiting; the next file starts a new one.
    for (const pending of waiting.values()) pending.reject(new Error('ImageMagick did not start'));
    waiting.clear();
    w.terminate();
    worker = undefined;
  };
  worker = w;
  return w;
}

/** Converts any file ImageMagick reads (format detected from the bytes) to PNG bytes. */
export function convertToPng(bytes: Uint8Array): Promise<Uint8Array> {
  const w = start();
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    w.postMessage({ id, bytes }, [bytes.buffer as ArrayBuffer]);
  });
}
