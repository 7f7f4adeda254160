/** The interface thread's side of the pixel worker: replies are matched to requests by id. */
import type { PixelOptions } from '$lib/image/pixel-engine';
import type { CompareRequest, CompareStage, WorkerReply } from './messages';

export const NO_PNG = 'No difference image yet.';

export type CompareReply = Extract<WorkerReply, { type: 'compare' }>;

interface Port {
  postMessage(message: unknown, transfer: Transferable[]): void;
  addEventListener(type: 'message', listener: (event: MessageEvent<WorkerReply>) => void): void;
}

export interface PictureSource {
  /** Stable for one picture (its local address). */
  key: string;
  /** Bytes the worker decodes itself. */
  blob?: Blob;
  /** Otherwise a bitmap made on this side. */
  bitmap: () => Promise<ImageBitmap>;
}

interface Pending {
  resolve: (reply: CompareReply | Blob) => void;
  reject: (error: Error) => void;
  onStage?: (stage: CompareStage) => void;
  retry: () => void;
}

export class PixelClient {
  #port: Port;
  #pending = new Map<number, Pending>();
  /** Keys whose pixels the worker holds. */
  #sent = new Set<string>();

  constructor(port: Port) {
    this.#port = port;
    port.addEventListener('message', (event) => this.#receive(event.data));
  }

  #receive(reply: WorkerReply): void {
    const pending = this.#pending.get(reply.id);
    // A reply of a request nobody waits for any more is dropped.
    if (!pending) return;
    if (reply.type === 'progress') {
      pending.onStage?.(reply.stage);
      return;
    }
    this.#pending.delete(reply.id);
    if (reply.type === 'compare') pending.resolve(reply);
    else if (reply.type === 'png') {
      if (reply.blob) pending.resolve(reply.blob);
      else pending.reject(new Error(NO_PNG));
    } else if (reply.type === 'missing') {
      this.#sent.delete(reply.key);
      pending.retry();
    } else pending.reject(new Error(reply.message));
  }

  #screenId = -1;

  /** Hands the Highlight view's canvas to the worker (null when it goes away). */
  attachScreen(canvas: OffscreenCanvas | null): void {
    this.#port.postMessage(
      { id: this.#screenId--, type: 'screen', canvas },
      canvas ? [canvas] : [],
    );
  }

  /** Whether the worker paints into the screen's canvas (no bitmap needs to come back). */
  readonly paintsScreen = canPaintFromWorker();
  #pngId = 1_000_000_000;

  /** The last difference image as PNG, made in the worker. */
  png(): Promise<Blob> {
    const id = this.#pngId++;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, {
        resolve: (value) => resolve(value as Blob),
        reject,
        retry: () => reject(new Error(NO_PNG)),
      });
      this.#port.postMessage({ id, type: 'png' }, []);
    });
  }

  /** Forgets every request still waiting; their replies will be dropped. */
  dropPending(): void {
    this.#pending.clear();
  }

  async compare(
    id: number,
    original: PictureSource,
    modified: PictureSource,
    options: PixelOptions,
    onStage?: (stage: CompareStage) => void,
  ): Promise<CompareReply> {
    const ref = async (source: PictureSource) =>
      this.#sent.has(source.key)
        ? { key: source.key }
        : source.blob
          ? { key: source.key, blob: source.blob }
          : { key: source.key, bitmap: await source.bitmap() };
    const request: CompareRequest = {
      id,
      type: 'compare',
      original: await ref(original),
      modified: await ref(modified),
      options,
      bitmap: !this.paintsScreen,
    };
    for (const r of [request.original, request.modified]) this.#sent.add(r.key);
    // The worker keeps only this request's pictures.
    for (const key of [...this.#sent]) {
      if (key !== original.key && key !== modified.key) this.#sent.delete(key);
    }
    return new Promise((resolve, reject) => {
      this.#pending.set(id, {
        resolve: (value) => resolve(value as CompareReply),
        reject,
        onStage,
        retry: () => this.compare(id, original, modified, options, onStage).then(resolve, reject),
      });
      const transfer = [request.original.bitmap, request.modified.bitmap].filter(
        (b): b is ImageBitmap => b !== undefined,
      );
      this.#port.postMessage(request, transfer);
    });
  }
}

/** Canvases can be handed to a worker here. */
export const canPaintFromWorker = (): boolean =>
  typeof HTMLCanvasElement !== 'undefined' &&
  typeof HTMLCanvasElement.prototype.transferControlToOffscreen === 'function';

export function startPixelClient(): PixelClient {
  const worker = new Worker(new URL('./pixel.worker.ts', import.meta.url), { type: 'module' });
  return new PixelClient(worker);
}
