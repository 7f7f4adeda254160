import { describe, expect, it, vi } from 'vitest';
import { createApiClient } from './api-client';
import { CommentStore } from './comment-store.svelte';
import { ShareState } from './share.svelte';
import { fakeFetch, memoryStore, type FakeCall } from './test-fakes';
import { TokenMap } from './write-tokens';

function setup(
  answer: (call: FakeCall) => { status: number; body: unknown },
  desktop = false,
  start = 'app://localhost/de/csv/?x=1',
) {
  const storage = memoryStore();
  const fake = fakeFetch(answer);
  const request = createApiClient({
    baseUrl: () => 'http://api.test/v1',
    fetch: fake.fetch,
    token: () => undefined,
  });
  let href = start;
  const replaceUrl = vi.fn((url: URL) => (href = url.href));
  const shareTokens = new TokenMap('jx:share-tokens', () => storage);
  const share = new ShareState({
    request,
    shareTokens,
    commentTokens: new TokenMap('jx:comment-tokens', () => storage),
    location: () => new URL(href),
    replaceUrl,
    desktop: () => desktop,
    siteUrl: () => 'http://127.0.0.1:8787',
    showError: vi.fn(),
  });
  const store = new CommentStore({
    key: 'csvdiff:annotations',
    diffType: 'csv',
    storage: () => storage,
    request,
    tokens: new TokenMap('t', () => storage),
  });
  return { share, store, calls: fake.calls, shareTokens, replaceUrl, address: () => href };
}

const content = {
  language: 'csv',
  original: 'a',
  modified: 'b',
  expires: 'w',
  pathname: '/de/csv/',
} as const;

describe('share state', () => {
  it('inside the desktop window links to the site address, not the window origin', async () => {
    const { share, store, address } = setup(
      () => ({
        status: 201,
        body: { success: true, _id: 'id1', writeToken: 'w1', annotationTokens: {} },
      }),
      true,
    );
    expect(await share.save(content, store)).toBe('http://127.0.0.1:8787/de/csv/?id=id1');
    expect(address()).toBe('app://localhost/de/csv/?x=1&id=id1');
  });

  it('updates with the stored write token and falls back to a new share when refused (403)', async () => {
    const { share, store, calls, shareTokens } = setup((call) =>
      call.method === 'PUT'
        ? { status: 403, body: { success: false, message: 'Wrong write token.' } }
        : {
            status: 201,
            body: { success: true, slug: 'fresh', writeToken: 'w2', annotationTokens: {} },
          },
    );
    shareTokens.set('mine', 'w-mine');
    share.adopt('mine');
    await share.save(content, store);
    expect(calls.map((c) => [c.method, c.url])).toEqual([
      ['PUT', 'http://api.test/v1/files/mine/'],
      ['POST', 'http://api.test/v1/files/'],
    ]);
    expect(calls[0].body).toMatchObject({ ...content, writeToken: 'w-mine' });
    expect(shareTokens.get('fresh')).toBe('w2');
    expect(share.id).toBe('fresh');
  });

  it('passes other update failures on without creating a share', async () => {
    const { share, store, calls } = setup(() => ({
      status: 413,
      body: { success: false, message: 'Too large.' },
    }));
    share.adopt('mine');
    await expect(share.save(content, store)).rejects.toThrow('Too large.');
    expect(calls).toHaveLength(1);
    expect(share.id).toBe('mine');
  });

  it('reset removes "id" from the address; detach also returns the comments to local', () => {
    const { share, store, address } = setup(
      () => ({ status: 500, body: {} }),
      false,
      'https://j.test/csv/?id=abc&original=x',
    );
    expect(share.idFromUrl()).toBe('abc');
    store.connect('abc', []);
    share.detach(store);
    expect(address()).toBe('https://j.test/csv/?original=x');
    expect(share.id).toBeNull();
    expect(store.scope).toBe('local');
  });
});
