import { describe, expect, it, vi } from 'vitest';
import type { WorkerReply } from './messages';
import { PixelClient } from './pixel-client';
import { CompareScheduler } from './scheduler';

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

function harness() {
  vi.useFakeTimers();
  const runs = new Map<number, ReturnType<typeof deferred<string>>>();
  const log: string[] = [];
  const scheduler = new CompareScheduler<string>({
    run: (id) => {
      const d = deferred<string>();
      runs.set(id, d);
      log.push(`run ${id}`);
      return d.promise;
    },
    onResult: (r) => log.push(`result ${r}`),
    onError: (e) => log.push(`error ${String(e)}`),
    onBusy: (b) => log.push(b ? 'busy' : 'idle'),
  });
  return { scheduler, runs, log };
}

describe('when comparisons run', () => {
  it('marks busy at once, waits 150 ms, and collapses a burst into one run', async () => {
    const { scheduler, runs, log } = harness();
    scheduler.request();
    expect(log).toEqual(['busy']);
    vi.advanceTimersByTime(100);
    scheduler.request();
    vi.advanceTimersByTime(149);
    expect(runs.size).toBe(0);
    vi.advanceTimersByTime(1);
    expect([...runs.keys()]).toEqual([2]);
    runs.get(2)!.resolve('b');
    await vi.runAllTimersAsync();
    expect(log).toEqual(['busy', 'busy', 'run 2', 'result b', 'idle']);
    vi.useRealTimers();
  });

  it('discards a run that a newer one replaced and leaves the busy mark to the newer run', async () => {
    const { scheduler, runs, log } = harness();
    scheduler.request();
    vi.advanceTimersByTime(150);
    scheduler.request();
    vi.advanceTimersByTime(150);
    runs.get(1)!.resolve('old');
    await vi.runAllTimersAsync();
    expect(log).not.toContain('result old');
    expect(log.at(-1)).toBe('run 2');
    runs.get(2)!.reject('boom');
    await vi.runAllTimersAsync();
    expect(log.slice(-2)).toEqual(['error boom', 'idle']);
    vi.useRealTimers();
  });

  it('forgets waiting and running comparisons on cancel', async () => {
    const { scheduler, runs, log } = harness();
    scheduler.request();
    vi.advanceTimersByTime(150);
    scheduler.cancel();
    runs.get(1)!.resolve('late');
    scheduler.request();
    scheduler.cancel();
    await vi.runAllTimersAsync();
    expect(runs.size).toBe(1);
    expect(log).not.toContain('result late');
    expect(log.at(-1)).toBe('idle');
    vi.useRealTimers();
  });
});

describe('pixel worker replies', () => {
  function fakePort() {
    const sent: { message: Record<string, unknown>; transfer: Transferable[] }[] = [];
    let listener: ((e: MessageEvent<WorkerReply>) => void) | undefined;
    return {
      sent,
      reply: (r: WorkerReply) => listener?.({ data: r } as MessageEvent<WorkerReply>),
      port: {
        postMessage: (message: unknown, transfer: Transferable[]) =>
          sent.push({ message: message as Record<string, unknown>, transfer }),
        addEventListener: (_: 'message', l: (e: MessageEvent<WorkerReply>) => void) =>
          (listener = l),
      },
    };
  }
  const source = (key: string) => ({
    key,
    blob: new Blob([key]),
    bitmap: () => Promise.reject(new Error('not used')),
  });
  const answer = (id: number, pct: number): WorkerReply => ({
    id,
    type: 'compare',
    result: {
      misMatchPercentage: pct,
      changedPixels: 0,
      totalPixels: 1,
      isSameDimensions: true,
      dimensionDifference: { width: 0, height: 0 },
      diffBounds: { left: 1, top: 1, right: 0, bottom: 0 },
      areas: [],
      analysisTime: 1,
    },
    diffWidth: 1,
    diffHeight: 1,
    image: null,
    width: 1,
    height: 1,
  });

  it('matches replies to requests by id and drops replies nobody waits for', async () => {
    const { port, sent, reply } = fakePort();
    const client = new PixelClient(port);
    const stages: string[] = [];
    const first = client.compare(1, source('a'), source('b'), {}, (s) => stages.push(`1 ${s}`));
    await Promise.resolve();
    await Promise.resolve();
    client.dropPending();
    const second = client.compare(2, source('a'), source('b'), {}, (s) => stages.push(`2 ${s}`));
    await vi.waitFor(() => expect(sent).toHaveLength(2));
    // The first request sent the bytes; the second only names the pictures the worker holds.
    expect(sent[0].message.original).toMatchObject({ key: 'a' });
    expect((sent[0].message.original as { blob?: Blob }).blob).toBeInstanceOf(Blob);
    expect(sent[1].message.original).toEqual({ key: 'a' });
    reply({ id: 1, type: 'progress', stage: 'comparing' });
    reply(answer(1, 50));
    reply({ id: 2, type: 'progress', stage: 'painting' });
    reply(answer(2, 3.5));
    await expect(second).resolves.toMatchObject({ id: 2, result: { misMatchPercentage: 3.5 } });
    expect(stages).toEqual(['2 painting']);
    let settled = false;
    void first.finally(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
  });

  it('sends the bytes again when the worker no longer holds a picture', async () => {
    const { port, sent, reply } = fakePort();
    const client = new PixelClient(port);
    void client.compare(1, source('a'), source('b'), {});
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    const again = client.compare(2, source('a'), source('b'), {});
    await vi.waitFor(() => expect(sent).toHaveLength(2));
    reply({ id: 2, type: 'missing', key: 'a' });
    await vi.waitFor(() => expect(sent).toHaveLength(3));
    expect((sent[2].message.original as { blob?: Blob }).blob).toBeInstanceOf(Blob);
    reply(answer(2, 1));
    await expect(again).resolves.toMatchObject({ id: 2 });
  });

  it('rejects with the worker’s message', async () => {
    const { port, sent, reply } = fakePort();
    const client = new PixelClient(port);
    const run = client.compare(7, source('a'), source('b'), {});
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    reply({ id: 7, type: 'error', message: 'too large' });
    await expect(run).rejects.toThrow('too large');
  });
});
