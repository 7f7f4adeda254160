import 'fake-indexeddb/auto';
import { flushSync, mount, unmount } from 'svelte';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toasts } from '$lib/shell/toast.svelte';
import LocalFiles from './LocalFiles.svelte';
import * as store from './local-store';
import { TOOL_TYPES, listAllComparisons, saveComparison, type NewComparison } from './local-store';

// Lets a test make clearing fail while everything else uses the real store.
const failure = vi.hoisted(() => ({ clear: false }));
vi.mock('./local-store', async (original) => {
  const real = await original<typeof store>();
  return {
    ...real,
    clearAllComparisons: () =>
      failure.clear ? Promise.reject(new Error('quota')) : real.clearAllComparisons(),
  };
});

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, ' ').trim();
const buttons = (label: string) =>
  [...document.querySelectorAll('button')].filter((b) => text(b) === label);
const rows = () => [...document.querySelectorAll('.jx-local-files-list li')];
const EMPTY_NOTE = 'Comparisons are automatically saved locally when you compare files';

const csv = (names: Partial<NewComparison<'csv'>>) =>
  ({
    ...names,
    data: { originalAoa: [['a']], modifiedAoa: [['b']], annotations: [] },
  }) as NewComparison<'csv'>;

let app: ReturnType<typeof mount> | undefined;
beforeEach(async () => {
  failure.clear = false;
  toasts.clear();
  await store.clearAllComparisons();
});
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
  vi.restoreAllMocks();
});

async function showLoaded() {
  app = mount(LocalFiles, { target: document.body });
  flushSync();
  expect(text(document.querySelector('h2'))).toBe('Local Files');
  expect(text(document.querySelector('[role="status"]'))).toBe('Loading…');
  await vi.waitFor(() => expect(document.querySelector('[role="status"]')).toBeNull());
}

async function seed() {
  await saveComparison('text', csv({}) as unknown as NewComparison<'text'>);
  await saveComparison('csv', csv({ originalFileName: 'a.csv', modifiedFileName: 'b.csv' }));
  await saveComparison('excel', csv({ modifiedFileName: 'new.xlsx' }) as NewComparison<'excel'>);
  await saveComparison('pdf', csv({ title: 'a.pdf ↔ b.pdf' }) as unknown as NewComparison<'pdf'>);
}

describe('local files on the account page', () => {
  it('shows the note and no clear button when nothing is stored', async () => {
    await showLoaded();
    expect(text(document.querySelector('.jx-local-files-empty'))).toBe(EMPTY_NOTE);
    expect(buttons('Clear All Local Files')).toHaveLength(0);
  });

  it('lists every tool’s records newest first and deletes one at once', async () => {
    await seed();
    await showLoaded();
    expect(rows().map((r) => text(r.querySelector('.jx-local-files-name')))).toEqual([
      'a.pdf ↔ b.pdf',
      'new.xlsx',
      'a.csv vs b.csv',
      'text comparison',
    ]);
    expect(text(rows()[1].querySelector('.jx-local-files-meta'))).toMatch(/^excel · .*\d/);

    buttons('Delete')[2].click();
    await vi.waitFor(() => expect(rows()).toHaveLength(3));
    expect((await listAllComparisons()).map((r) => r.type)).toEqual(['pdf', 'excel', 'text']);
  });

  it('clears everything only after confirmation, then says so', async () => {
    await seed();
    await showLoaded();
    buttons('Clear All Local Files')[0].click();
    flushSync();
    const dialog = document.querySelector('dialog')!;
    expect(dialog.open).toBe(true);
    expect(text(dialog.querySelector('h2'))).toBe('Clear All Local Files');
    expect(text(dialog.querySelector('p'))).toBe('Are you sure you want to clear all local files?');
    expect([...dialog.querySelectorAll('button')].map(text)).toEqual([
      'Cancel',
      'Clear All Local Files',
    ]);
    expect(document.activeElement).toBe(buttons('Cancel')[0]);

    buttons('Cancel')[0].click();
    flushSync();
    expect(dialog.open).toBe(false);
    expect(await listAllComparisons()).toHaveLength(4);
    expect(rows()).toHaveLength(4);

    buttons('Clear All Local Files')[0].click();
    flushSync();
    dialog.querySelector<HTMLButtonElement>('.jx-danger')!.click();
    await vi.waitFor(() => expect(dialog.open).toBe(false));
    expect(text(document.querySelector('.jx-local-files-empty'))).toBe(EMPTY_NOTE);
    expect(buttons('Clear All Local Files')).toHaveLength(0);
    expect(toasts.current).toMatchObject({ text: 'All local files cleared', type: 'success' });
    for (const type of TOOL_TYPES) expect(await store.listComparisons(type)).toEqual([]);
  });

  it('reports a failed clear as an error and keeps the list', async () => {
    await seed();
    await showLoaded();
    failure.clear = true;
    vi.spyOn(console, 'error').mockImplementation(() => {});
    buttons('Clear All Local Files')[0].click();
    flushSync();
    document.querySelector<HTMLButtonElement>('dialog .jx-danger')!.click();
    await vi.waitFor(() => expect(toasts.current?.type).toBe('error'));
    expect(toasts.current?.text).not.toBe('All local files cleared');
    expect(rows()).toHaveLength(4);
  });
});
