import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Comment } from './comment';
import CommentPopover from './CommentPopover.svelte';

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, ' ').trim();
const popover = () =>
  document.querySelector('[role="dialog"][aria-label="Comments"]') as HTMLElement;
const button = (label: string) =>
  [...popover().querySelectorAll('button')].find((b) => text(b) === label) as HTMLButtonElement;
const area = (name: string) =>
  popover().querySelector(`textarea[aria-label="${name}"]`) as HTMLTextAreaElement;
function type(el: HTMLTextAreaElement, value: string) {
  el.value = value;
  el.dispatchEvent(new Event('input', { bubbles: true }));
  flushSync();
}
function key(el: Element, init: KeyboardEventInit) {
  el.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
  flushSync();
}

const NOW = 1_800_000_000_000;
const comment = (id: string, extra: Partial<Comment> = {}): Comment => ({
  id,
  diffType: 'text',
  anchor: {
    kind: 'text',
    side: 'modified',
    startLineNumber: 3,
    startColumn: 1,
    endLineNumber: 3,
    endColumn: 2,
  },
  authorId: null,
  authorName: 'Ada',
  text: `text of ${id}`,
  createdAt: NOW - 5 * 60_000,
  updatedAt: NOW - 5 * 60_000,
  detached: false,
  ...extra,
});

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

function open(comments: Comment[] = [], editable = (c: Comment) => c.id === 'mine') {
  const handlers = { onPost: vi.fn(), onUpdate: vi.fn(), onDelete: vi.fn(), onClose: vi.fn() };
  app = mount(CommentPopover, {
    target: document.body,
    props: {
      x: 5000,
      y: -40,
      number: 2,
      title: 'Line 3',
      subtitle: 'Modified',
      comments,
      author: { id: null, name: 'Guest', initials: 'G' },
      canEdit: editable,
      now: NOW,
      ...handlers,
    },
  });
  flushSync();
  return handlers;
}

describe('comment popover', () => {
  it('lists the thread, stays inside the window and offers Edit/Delete only where allowed', () => {
    open([comment('mine'), comment('theirs', { authorName: 'Bo', updatedAt: NOW - 3 * 3600_000 })]);
    const box = popover();
    expect(text(box.querySelector('header'))).toBe('2 Line 3 Modified');
    expect(parseFloat(box.style.top)).toBe(8);
    expect(parseFloat(box.style.left)).toBeLessThanOrEqual(window.innerWidth - 8);
    const rows = [...box.querySelectorAll('.jx-comment')];
    expect(text(rows[0].querySelector('.jx-meta'))).toBe('Ada · 5m ago');
    expect(text(rows[1].querySelector('.jx-meta'))).toBe('Bo · 3h ago');
    expect(rows.map((r) => r.querySelectorAll('.jx-row-actions button').length)).toEqual([2, 0]);
  });

  it('posts with the button or Ctrl/Cmd+Enter, never a blank text', () => {
    const { onPost } = open();
    const composer = area('Add a comment');
    expect(composer.placeholder).toBe('Add a comment…');
    expect(button('Comment').disabled).toBe(true);
    type(composer, '   ');
    key(composer, { key: 'Enter', ctrlKey: true });
    expect(onPost).not.toHaveBeenCalled();
    type(composer, ' First note ');
    expect(button('Comment').disabled).toBe(false);
    key(composer, { key: 'Enter', ctrlKey: true });
    expect(onPost).toHaveBeenLastCalledWith('First note');
    expect(composer.value).toBe('');
    type(composer, 'Second');
    key(composer, { key: 'Enter', metaKey: true });
    expect(onPost).toHaveBeenLastCalledWith('Second');
    type(composer, 'Third');
    button('Comment').click();
    expect(onPost).toHaveBeenCalledTimes(3);
  });

  it('edits a comment: Escape leaves the edit, Ctrl+Enter saves', () => {
    const { onUpdate, onClose, onDelete } = open([comment('mine')]);
    button('Edit').click();
    flushSync();
    const edit = area('Edit comment');
    expect(edit.value).toBe('text of mine');
    expect(area('Add a comment')).toBeNull();
    key(edit, { key: 'Escape' });
    flushSync();
    expect(onClose).not.toHaveBeenCalled();
    expect(area('Edit comment')).toBeNull();

    button('Edit').click();
    flushSync();
    type(area('Edit comment'), 'better words');
    key(area('Edit comment'), { key: 'Enter', ctrlKey: true });
    flushSync();
    expect(onUpdate).toHaveBeenCalledWith('mine', 'better words');

    button('Edit').click();
    flushSync();
    button('Delete').click();
    expect(onDelete).toHaveBeenCalledWith('mine');
  });

  it('closes on Escape and on a click outside, not on a click that began inside', () => {
    const { onClose } = open();
    const inside = area('Add a comment');
    inside.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    document.body.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    expect(onClose).not.toHaveBeenCalled();
    document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    document.body.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    expect(onClose).toHaveBeenCalledTimes(1);
    key(inside, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
