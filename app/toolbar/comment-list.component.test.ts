import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Anchor, Comment } from './comment';
import CommentList from './CommentList.svelte';
import { reactiveProps } from './test-props.svelte';
import { buildThreads, type Thread } from './threads';

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, ' ').trim();
const line = (side: 'original' | 'modified', n: number): Anchor => ({
  kind: 'text',
  side,
  startLineNumber: n,
  startColumn: 1,
  endLineNumber: n,
  endColumn: 2,
});
const c = (id: string, anchor: Anchor, extra: Partial<Comment> = {}): Comment => ({
  id,
  diffType: 'text',
  anchor,
  authorId: null,
  authorName: 'Guest',
  text: id,
  createdAt: 1,
  updatedAt: 1,
  detached: false,
  ...extra,
});

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

describe('comment list', () => {
  it('groups by side, puts lost comments last with their old quote, and steps round', () => {
    const threads = buildThreads([
      c('m12', line('modified', 12)),
      c('o3', line('original', 3)),
      c('lost', line('modified', 40), { detached: true, quote: 'old words' }),
      c('m20', line('modified', 20)),
    ]);
    const onShow = vi.fn();
    const props = reactiveProps({
      threads,
      selected: -1,
      onShow,
      groupBySide: true,
      locationOf: (t: Thread) =>
        `Line ${(t.anchor as { startLineNumber: number }).startLineNumber}`,
      onAdd: vi.fn(),
    });
    app = mount(CommentList, { target: document.body, props });
    flushSync();
    const items = [...document.querySelectorAll('.jx-threads > li')].map(
      (li) => text(li.querySelector('.jx-thread-head')) ?? text(li),
    );
    expect(items).toEqual([
      'Original · 1',
      '1 Line 3',
      'Modified · 2',
      '2 Line 12',
      '3 Line 20',
      'Lost their place',
      '4 LOST ITS PLACE',
    ]);
    expect(text(document.querySelector('.jx-detached .jx-quote'))).toBe('was: old words');
    expect(text(document.querySelector('.jx-sort'))).toBe('Sorted by position');
    expect(
      text([...document.querySelectorAll('button')].find((b) => text(b) === 'Add comment')),
    ).toBe('Add comment');

    const up = document.querySelector('[aria-label="Previous comment"]') as HTMLButtonElement;
    up.click();
    flushSync();
    expect(onShow).toHaveBeenLastCalledWith(threads[3]);
    (document.querySelector('[aria-label="Next comment"]') as HTMLButtonElement).click();
    flushSync();
    expect(props.selected).toBe(0);

    props.selected = 3;
    props.threads = threads.slice(0, 2);
    flushSync();
    expect(props.selected).toBe(1);
  });
});
