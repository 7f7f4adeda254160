/**
 * Sharing against the real juxtra-server binary, started on a free loopback port with a
 * temporary data folder. Set JUXTRA_SERVER to use another binary.
 */
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { createApiClient } from './api-client';
import type { Anchor } from './comment';
import { CommentStore } from './comment-store.svelte';
import { EXPIRED_TEXT, ShareState, type ShareContent, type SharedComparison } from './share.svelte';
import { memoryStore } from './test-fakes';
import { TokenMap } from './write-tokens';

const ROOT = resolve(__dirname, '../..');
const CANDIDATES = process.env.JUXTRA_SERVER
  ? [process.env.JUXTRA_SERVER]
  : [
      join(ROOT, 'build/release/server/juxtra-server'),
      join(ROOT, 'build/h-server/server/juxtra-server'),
    ];

let server: ChildProcess | undefined;
let dataDir = '';
let origin = '';

beforeAll(async () => {
  const binary = CANDIDATES.find((path) => existsSync(path));
  if (!binary) {
    throw new Error(
      `juxtra-server binary not found (looked at ${CANDIDATES.join(', ')}); build the juxtra-server target first`,
    );
  }
  dataDir = mkdtempSync(join(tmpdir(), 'jx-share-test-'));
  const child = spawn(binary, ['--listen', '127.0.0.1:0', '--data', dataDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  server = child;
  origin = await new Promise<string>((ready, fail) => {
    let out = '';
    let err = '';
    const timer = setTimeout(
      () => fail(new Error(`juxtra-server did not report listening: ${out}${err}`)),
      15000,
    );
    child.stdout!.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      const found = /juxtra-server listening on (http:\/\/\S+)/.exec(out);
      if (found) {
        clearTimeout(timer);
        ready(found[1]);
      }
    });
    child.stderr!.on('data', (chunk: Buffer) => (err += chunk.toString()));
    child.on('exit', (code) => {
      clearTimeout(timer);
      fail(new Error(`juxtra-server exited with ${code}: ${err}`));
    });
  });
}, 20000);

afterAll(() => {
  server?.kill('SIGTERM');
  if (dataDir) rmSync(dataDir, { recursive: true, force: true });
});

/** One computer: its settings store, address bar and the tool's share state and comment store. */
function computer(tool = 'csv', path = '/csv/') {
  const storage = memoryStore();
  const request = createApiClient({ baseUrl: () => `${origin}/v1`, token: () => undefined });
  const commentTokens = new TokenMap('jx:comment-tokens', () => storage);
  let href = `https://juxtra.test${path}`;
  const showError = vi.fn();
  const share = new ShareState({
    request,
    shareTokens: new TokenMap('jx:share-tokens', () => storage),
    commentTokens,
    location: () => new URL(href),
    replaceUrl: (url) => (href = url.href),
    desktop: () => false,
    showError,
  });
  const store = new CommentStore({
    key: `${tool}diff:annotations`,
    diffType: tool as 'csv',
    storage: () => storage,
    tokens: commentTokens,
    request,
    author: () => ({ id: null, name: 'Guest', initials: 'G' }),
    userId: () => null,
  });
  store.onError = showError;
  return { share, store, showError, address: () => href, request };
}

const content = (original: string, extra: Partial<ShareContent> = {}): ShareContent => ({
  language: 'csv',
  original,
  modified: 'a,b\n1,3\n',
  expires: 'w',
  pathname: '/csv/',
  ...extra,
});
const anchor: Anchor = {
  kind: 'text',
  side: 'modified',
  startLineNumber: 2,
  startColumn: 1,
  endLineNumber: 2,
  endColumn: 4,
};
const idOf = (link: string) => new URL(link).searchParams.get('id')!;

async function openOn(
  pc: ReturnType<typeof computer>,
  id: string,
  tool: 'csv' | 'text' | 'pdf' = 'csv',
) {
  let shown: SharedComparison | undefined;
  const ok = await pc.share.open(
    id,
    (comparison) => {
      shown = comparison;
      pc.store.connect(id, comparison.annotations);
    },
    tool,
  );
  return { ok, shown };
}

describe('sharing through the server', () => {
  it('creates a share, then updates the same share on the next save', async () => {
    const pc = computer();
    const link = await pc.share.save(content('a,b\n1,2\n', { title: 'Q3' }), pc.store);
    const id = idOf(link);
    expect(link).toBe(`https://juxtra.test/csv/?id=${id}`);
    expect(new URL(pc.address()).searchParams.get('id')).toBe(id);
    expect(pc.share.updatableId).toBe(id);
    expect(pc.store.scope).toBe('shared');

    const again = await pc.share.save(content('a,b\n9,9\n'), pc.store);
    expect(idOf(again)).toBe(id);
    const { shown } = await openOn(computer(), id);
    expect(shown?.original).toBe('a,b\n9,9\n');
  });

  it('uploads local comments with a first share, and their tokens let this computer edit them', async () => {
    const pc = computer();
    const local = await pc.store.add(anchor, 'Local remark', 'x');
    const id = idOf(await pc.share.save(content('p'), pc.store));
    expect(pc.store.annotations.map((c) => c.text)).toEqual(['Local remark']);
    expect(pc.store.canEdit(pc.store.annotations[0])).toBe(true);
    expect(await pc.store.update(local!.id, 'Edited remotely')).toBe(true);
    const { shown } = await openOn(computer(), id);
    expect(shown?.annotations.map((c) => c.text)).toEqual(['Edited remotely']);
  });

  it('makes a new share when the known one is gone (404), with no comments', async () => {
    const pc = computer();
    await pc.store.add(anchor, 'kept locally');
    pc.share.adopt('AAAAAAAAAAAAAAAAAAAAAA');
    const id = idOf(await pc.share.save(content('q'), pc.store));
    expect(id).not.toBe('AAAAAAAAAAAAAAAAAAAAAA');
    expect(pc.store).toMatchObject({ scope: 'shared', shareId: id, annotations: [] });
    const { ok } = await openOn(computer(), id);
    expect(ok).toBe(true);
  });

  it("never changes a share opened from somebody else's link", async () => {
    const sender = computer();
    const senderId = idOf(await sender.share.save(content('sender data'), sender.store));
    await sender.store.add(anchor, 'from the sender');

    const receiver = computer();
    const { ok, shown } = await openOn(receiver, senderId);
    expect(ok).toBe(true);
    expect(shown?.annotations.map((c) => c.text)).toEqual(['from the sender']);
    expect(receiver.share.updatableId).toBeNull();
    expect(receiver.store.canEdit(receiver.store.annotations[0])).toBe(false);

    const ownId = idOf(await receiver.share.save(content('receiver data'), receiver.store));
    expect(ownId).not.toBe(senderId);
    expect(receiver.store.annotations).toEqual([]);
    expect(receiver.share.fromLink).toBe(false);
    expect((await openOn(computer(), senderId)).shown?.original).toBe('sender data');
    expect((await openOn(computer(), ownId)).shown?.original).toBe('receiver data');
  });

  it('refuses a PDF share on the CSV tool with the exact text and keeps the current content', async () => {
    const sender = computer('pdf', '/pdf/');
    const id = idOf(
      await sender.share.save(
        content('data:application/pdf;base64,JVBERi0=', { language: 'pdf', pathname: '/pdf/' }),
        sender.store,
      ),
    );
    const pc = computer();
    const apply = vi.fn();
    expect(await pc.share.open(id, apply, 'csv')).toBe(false);
    expect(apply).not.toHaveBeenCalled();
    expect(pc.showError).toHaveBeenCalledWith(
      'That link is a PDF comparison — open it on the PDF tool.',
    );
    expect(pc.share.id).toBeNull();
  });

  it('says an unknown link has expired', async () => {
    const pc = computer();
    expect((await openOn(pc, 'BBBBBBBBBBBBBBBBBBBBBB')).ok).toBe(false);
    expect(pc.showError).toHaveBeenCalledWith(EXPIRED_TEXT);
    expect(pc.share.error).toBe(EXPIRED_TEXT);
  });

  it('shows comments added, edited and deleted through the shared store when the share is opened again', async () => {
    const pc = computer();
    const id = idOf(await pc.share.save(content('r'), pc.store));
    const first = await pc.store.add(anchor, 'One', 'quoted   text');
    const second = await pc.store.add({ ...anchor, startLineNumber: 1 }, 'Two');
    expect(first && second).toBeTruthy();
    expect(await pc.store.update(second!.id, 'Two, edited')).toBe(true);
    expect(await pc.store.remove(first!.id)).toBe(true);
    const third = await pc.store.add(anchor, 'Three');

    const { shown } = await openOn(computer(), id);
    expect(shown?.annotations.map((c) => [c.text, c.authorName])).toEqual([
      ['Two, edited', 'Guest'],
      ['Three', 'Guest'],
    ]);
    expect(shown?.annotations.find((c) => c.id === third!.id)?.anchor).toEqual(anchor);

    // Another computer holds no token: the server refuses, the change is undone.
    const other = computer();
    await openOn(other, id);
    expect(await other.store.remove(third!.id)).toBe(false);
    expect(other.store.annotations.map((c) => c.id)).toContain(third!.id);
    expect(other.showError).toHaveBeenCalledTimes(1);
  });
});
