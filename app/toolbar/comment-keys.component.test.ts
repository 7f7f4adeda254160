import { afterEach, describe, expect, it, vi } from 'vitest';
import { commentKeys } from './comment-keys';

let cleanup: (() => void) | void;
afterEach(() => {
  cleanup?.();
  document.body.innerHTML = '';
});

function setup(hasComments = true) {
  const handlers = {
    toggle: vi.fn(),
    next: vi.fn(),
    previous: vi.fn(),
    hasComments: () => hasComments,
  };
  cleanup = commentKeys(handlers)(document.body) as () => void;
  return handlers;
}

function press(target: Element, key: string, mods: KeyboardEventInit = {}) {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
  target.dispatchEvent(event);
  return event;
}

describe('comment keys', () => {
  it('c toggles the panel, j and k step through threads', () => {
    const h = setup();
    press(document.body, 'c');
    press(document.body, 'C');
    press(document.body, 'j');
    press(document.body, 'k');
    expect([
      h.toggle.mock.calls.length,
      h.next.mock.calls.length,
      h.previous.mock.calls.length,
    ]).toEqual([2, 1, 1]);
  });

  it.each([
    ['a text area', '<textarea></textarea>', 'textarea'],
    ['an input', '<input>', 'input'],
    ['a selection', '<select><option>a</option></select>', 'select'],
    ['an editable element', '<div contenteditable="true"><b>x</b></div>', 'b'],
    [
      'the code editor',
      '<div class="monaco-editor"><div class="view-line"></div></div>',
      '.view-line',
    ],
  ])('leaves "j" and "c" alone inside %s', (_, html, selector) => {
    const h = setup();
    document.body.innerHTML = html;
    const target = document.querySelector(selector)!;
    expect(press(target, 'j').defaultPrevented).toBe(false);
    press(target, 'c');
    expect(h.next).not.toHaveBeenCalled();
    expect(h.toggle).not.toHaveBeenCalled();
  });

  it('ignores modified keys, and j/k when there are no comments', () => {
    const h = setup(false);
    press(document.body, 'c', { ctrlKey: true });
    press(document.body, 'c', { metaKey: true });
    press(document.body, 'c', { altKey: true });
    press(document.body, 'j');
    expect(h.toggle).not.toHaveBeenCalled();
    expect(h.next).not.toHaveBeenCalled();
  });
});
