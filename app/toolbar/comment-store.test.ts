import { describe, expect, it, vi } from 'vitest';
import { createApiClient } from './api-client';
import type { Anchor } from './comment';
import { CommentStore, DELETE_FAILED, EDIT_FAILED, POST_FAILED } from './comment-store.svelte';
import { fakeFetch, memoryStore, type FakeCall } from './test-fakes';
import { TokenMap } from './write-tokens';

const KEY = 'textdiff:annotations';
const anchor: Anchor = {
  kind: 'text',
  side: 'modified',
  startLineNumber: 4,
  startColumn: 1,
  endLineNumber: 4,
  endColumn: 3,
};
const guest = () => ({ id: null, name: 'Guest', initials: 'G' });

function setup(
  answer: (call: FakeCall) => { status: number; body: unknown } | Error = () => ({
    status: 500,
    body: {},
  }),
  stored: Record<string, string> = {},
) {
  const storage = memoryStore(stored);
  const fake = fakeFetch(answer);
  const tokens = new TokenMap('jx:comment-tokens', () => storage);
  const onError = vi.fn();
  let userId: string | null = null;
  const store = new CommentStore({
    key: KEY,
    diffType: 'text',
    storage: () => storage,
    tokens,
    request: createApiClient({
      baseUrl: () => 'http://api.test/v1',
      fetch: fake.fetch,
      token: () => undefined,
    }),
    author: guest,
    userId: () => userId,
    now: () => 5000,
  });
  store.onError = onError;
  return {
    store,
    storage,
    tokens,
    onError,
    calls: fake.calls,
    signIn: (id: string) => (userId = id),
  };
}

const shared = (id: string, text = 'hello', extra = {}) => ({
  id,
  anchor,
  text,
  createdAt: 1,
  ...extra,
});

describe('local comments', () => {
  it('reads the stored list and writes every change at once', async () => {
    const { store, storage, calls } = setup(undefined, {
      [KEY]: JSON.stringify([shared('old'), { id: 'broken' }]),
    });
    expect(store.scope).toBe('local');
    expect(store.annotations.map((c) => c.id)).toEqual(['old']);
    const added = await store.add(anchor, 'Why?', 'some   quoted\ntext');
    expect(added).toMatchObject({
      authorName: 'Guest',
      quote: 'some quoted text',
      createdAt: 5000,
    });
    await store.update('old', 'edited');
    store.applyAnchorUpdates([{ id: added!.id, detached: true }]);
    const saved = JSON.parse(storage.data.get(KEY)!);
    expect(saved.map((c: { text: string; detached: boolean }) => [c.text, c.detached])).toEqual([
      ['edited', false],
      ['Why?', true],
    ]);
    await store.remove('old');
    expect(JSON.parse(storage.data.get(KEY)!)).toHaveLength(1);
    expect(store.clearLosesComments).toBe(true);
    store.clear();
    expect(storage.data.get(KEY)).toBe('[]');
    expect(calls).toHaveLength(0);
    expect(await store.add(anchor, '   ')).toBeNull();
  });

  it('every local comment can be edited, shared ones only by their author or with a token', () => {
    const { store, tokens, signIn } = setup();
    store.replaceAll([
      shared('mine', 'x', { authorId: 'u1' }),
      shared('other', 'y', { authorId: 'u2' }),
      shared('tok'),
    ]);
    expect(store.annotations.every((c) => store.canEdit(c))).toBe(true);
    store.connect('share1', store.annotations);
    expect(store.annotations.map((c) => store.canEdit(c))).toEqual([false, false, false]);
    signIn('u1');
    tokens.set('tok', 'secret');
    expect(store.annotations.map((c) => store.canEdit(c))).toEqual([true, false, true]);
  });

  it('connect and attach share the comments without writing locally; disconnect brings back the local ones', () => {
    const { store, storage } = setup(undefined, { [KEY]: JSON.stringify([shared('local')]) });
    store.attach('s1');
    expect(store.annotations.map((c) => c.id)).toEqual(['local']);
    store.connect('s2', [shared('remote'), { text: 'no anchor' }]);
    expect(store.scope).toBe('shared');
    expect(store.clearLosesComments).toBe(false);
    store.clear();
    expect(JSON.parse(storage.data.get(KEY)!)[0].id).toBe('local');
    store.disconnect();
    expect(store.annotations.map((c) => c.id)).toEqual(['local']);
  });
});

describe('shared comments', () => {
  it('posts a new comment and keeps the returned token and the stored version', async () => {
    const { store, tokens, calls } = setup((call) => ({
      status: 201,
      body: {
        success: true,
        writeToken: 'wt',
        annotation: {
          ...(call.body as object),
          authorId: null,
          authorName: 'Guest',
          updatedAt: 7,
          detached: false,
        },
      },
    }));
    store.connect('s/1', []);
    const pending = store.add(anchor, 'First!', 'q');
    expect(store.annotations).toHaveLength(1); // shown before the server answers
    const added = await pending;
    expect(calls[0]).toMatchObject({
      method: 'POST',
      url: 'http://api.test/v1/files/s%2F1/annotations/',
      body: { text: 'First!', diffType: 'text', quote: 'q', anchor },
    });
    expect(tokens.get(added!.id)).toBe('wt');
    expect(store.annotations[0].updatedAt).toBe(7);
  });

  it.each([
    [
      'with the server message',
      { status: 403, body: { success: false, message: 'Not yours.' } },
      'Not yours.',
    ],
    ['without a message', { status: 500, body: { success: false } }, null],
  ] as const)(
    'undoes add, edit and delete when the server refuses them (%s)',
    async (_, reply, message) => {
      const { store, tokens, onError, calls } = setup(() => reply);
      store.connect('s1', [shared('c1', 'original text', { updatedAt: 2 })]);
      tokens.set('c1', 'tok');

      expect(await store.add(anchor, 'new')).toBeNull();
      expect(store.annotations.map((c) => c.id)).toEqual(['c1']);
      expect(onError).toHaveBeenLastCalledWith(message ?? POST_FAILED);

      const editing = store.update('c1', 'changed');
      expect(store.annotations[0].text).toBe('changed');
      expect(await editing).toBe(false);
      expect(store.annotations[0]).toMatchObject({ text: 'original text', updatedAt: 2 });
      expect(onError).toHaveBeenLastCalledWith(message ?? EDIT_FAILED);
      expect(calls[1]).toMatchObject({
        method: 'PATCH',
        body: { text: 'changed', writeToken: 'tok' },
      });

      const removing = store.remove('c1');
      expect(store.annotations).toHaveLength(0);
      expect(await removing).toBe(false);
      expect(store.annotations.map((c) => c.id)).toEqual(['c1']);
      expect(onError).toHaveBeenLastCalledWith(message ?? DELETE_FAILED);
      expect(calls[2]).toMatchObject({ method: 'DELETE', body: { writeToken: 'tok' } });
      expect(tokens.get('c1')).toBe('tok');
    },
  );

  it('reports an unreachable server with its own text and forgets the token after a delete', async () => {
    let online = false;
    const { store, tokens, onError } = setup(() =>
      online ? { status: 200, body: { success: true } } : new TypeError('Failed to fetch'),
    );
    store.connect('s1', [shared('c1')]);
    tokens.set('c1', 'tok');
    await store.remove('c1');
    expect(onError).toHaveBeenCalledWith(
      "Can't reach the Juxtra server. Check your connection and try again.",
    );
    online = true;
    expect(await store.remove('c1')).toBe(true);
    expect(tokens.get('c1')).toBeUndefined();
  });
});
