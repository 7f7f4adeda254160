import { describe, expect, it } from 'vitest';
import { DocumentDiffClient, isSuperseded, type WorkerLike, type WorkerRequest } from './client';
import type { CompareRequest } from './types';

class FakeWorker implements WorkerLike {
  posted: WorkerRequest[] = [];
  terminated = false;
  private listeners: Record<string, ((event: never) => void)[]> = {};
  postMessage(message: unknown): void {
    this.posted.push(message as WorkerRequest);
  }
  addEventListener(type: string, listener: (event: never) => void): void {
    (this.listeners[type] ??= []).push(listener);
  }
  terminate(): void {
    this.terminated = true;
  }
  emit(type: string, event: unknown): void {
    for (const l of this.listeners[type] ?? []) l(event as never);
  }
  reply(index: number, reply: unknown): void {
    const { id, type } = this.posted[index];
    this.emit('message', { data: { id, type, ...(reply as object) } });
  }
}

const request: CompareRequest = {
  original: [],
  modified: [],
  pageCounts: { original: 1, modified: 1 },
  rich: { moved: false, lists: false, formatting: false, images: false },
};
const ok = { t: 'ok' as const, changes: [], pages: [{ original: 1, modified: 1 }] };

function setup() {
  const workers: FakeWorker[] = [];
  const client = new DocumentDiffClient(() => {
    const w = new FakeWorker();
    workers.push(w);
    return w;
  });
  return { client, workers };
}

describe('document diff client', () => {
  it('starts the worker on the first request and keeps it', async () => {
    const { client, workers } = setup();
    expect(workers).toHaveLength(0);
    const first = client.compare(request);
    workers[0].reply(0, { reply: ok });
    await expect(first).resolves.toEqual(ok);
    const second = client.compare(request);
    workers[0].reply(1, { reply: ok });
    await expect(second).resolves.toEqual(ok);
    expect(workers).toHaveLength(1);
  });

  it('rejects a superseded comparison and drops its late reply', async () => {
    const { client, workers } = setup();
    const first = client.compare(request);
    const second = client.compare(request);
    await expect(first).rejects.toSatisfy(isSuperseded);
    workers[0].reply(0, { reply: { t: 'e', d: 'stale' } });
    workers[0].reply(1, { reply: ok });
    await expect(second).resolves.toEqual(ok);
  });

  it.each([
    ['error', { message: 'boom' }, /boom/],
    ['error', {}, /failed to load or stopped/],
    ['messageerror', {}, /could not be read/],
  ])('settles pending requests with an error reply on %s', async (type, event, text) => {
    const { client, workers } = setup();
    const compare = client.compare(request);
    const filter = client.filterTokens([], { headersFooters: true, footnotes: false });
    workers[0].emit(type, event);
    const reply = await compare;
    expect(reply.t).toBe('e');
    expect(reply.t === 'e' && reply.d).toMatch(text);
    await expect(filter).rejects.toThrow(text);
  });

  it('sends the next request to a fresh worker after the worker failed', async () => {
    const { client, workers } = setup();
    const first = client.compare(request);
    workers[0].emit('error', {});
    await first;
    const second = client.compare(request);
    expect(workers).toHaveLength(2);
    expect(workers[0].terminated).toBe(true);
    workers[0].emit('message', {
      data: { id: 2, type: 'compare', reply: { t: 'e', d: 'old worker' } },
    });
    workers[1].reply(0, { reply: ok });
    await expect(second).resolves.toEqual(ok);
  });

  it('a reply that cannot be posted settles at once', async () => {
    const { client } = setup();
    const uncloneable = {
      ...request,
      original: [{ page: 1, text: 'x', x: 0, y: 0, w: 0, h: 0, f: () => 0 }],
    };
    const failing = new DocumentDiffClient(() => ({
      postMessage() {
        throw new Error('could not be cloned');
      },
      addEventListener() {},
    }));
    const reply = await failing.compare(uncloneable as unknown as CompareRequest);
    expect(reply).toEqual({ t: 'e', d: 'could not be cloned' });
    client.close();
  });

  it('filters run beside a comparison without superseding it', async () => {
    const { client, workers } = setup();
    const compare = client.compare(request);
    const filter = client.filterTokens([], { headersFooters: false, footnotes: true });
    workers[0].reply(1, { keep: [0, 2] });
    workers[0].reply(0, { reply: ok });
    await expect(filter).resolves.toEqual([0, 2]);
    await expect(compare).resolves.toEqual(ok);
  });
});
