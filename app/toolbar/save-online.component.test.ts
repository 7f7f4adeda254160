import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { toasts } from '../shell/toast.svelte';
import SaveOnlineDialog from './SaveOnlineDialog.svelte';
import type { ExpiryCode } from './expiry';
import { reactiveProps } from './test-props.svelte';

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, ' ').trim();
const button = (label: string) =>
  [...document.querySelectorAll('dialog button')].find(
    (b) => text(b) === label,
  ) as HTMLButtonElement;
const settle = async () => {
  await new Promise((r) => setTimeout(r, 0));
  flushSync();
};

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
  toasts.clear();
  vi.useRealTimers();
});

function show(onSave?: (title: string, expires: ExpiryCode) => Promise<string>, updatable = false) {
  const copy = vi.fn(async () => {});
  const props = reactiveProps({ open: false, updatable, onSave, copy });
  app = mount(SaveOnlineDialog, { target: document.body, props });
  props.open = true;
  flushSync();
  return { props, copy };
}

function fill(title: string, expires: ExpiryCode) {
  const input = document.querySelector('dialog input[type="text"]') as HTMLInputElement;
  input.value = title;
  input.dispatchEvent(new Event('input', { bubbles: true }));
  const select = document.querySelector('dialog select') as HTMLSelectElement;
  for (const option of select.options) option.selected = option.value === expires;
  select.dispatchEvent(new Event('change', { bubbles: true }));
  flushSync();
}

describe('save-online dialog', () => {
  it('asks for a title and an expiry, saves, shows the link, copies and starts over when reopened', async () => {
    let finish!: (link: string) => void;
    const onSave = vi.fn(() => new Promise<string>((resolve) => (finish = resolve)));
    const { props, copy } = show(onSave);
    const dialog = document.querySelector('dialog')!;
    expect(dialog.open).toBe(true);
    expect(text(dialog.querySelector('h2'))).toBe('Save comparison online');
    expect(text(dialog.querySelector('p'))).toBe('Get a shareable link. Optional title.');
    expect((dialog.querySelector('input') as HTMLInputElement).placeholder).toBe('e.g. Q3 numbers');
    expect([...dialog.querySelectorAll('option')].map((o) => [o.value, text(o)])).toEqual([
      ['h', 'An hour'],
      ['d', 'A day'],
      ['w', 'A week'],
      ['m', 'A month'],
      ['y', 'A year'],
      ['n', 'Never'],
    ]);
    expect((dialog.querySelector('select') as HTMLSelectElement).value).toBe('w');

    fill('  Q3 numbers  ', 'm');
    button('Get shareable link').click();
    flushSync();
    expect(onSave).toHaveBeenCalledWith('Q3 numbers', 'm');
    expect(button('Saving…').disabled).toBe(true);

    finish('https://site.test/csv/?id=abc');
    await vi.waitFor(() => expect(text(dialog.querySelector('h2'))).toBe('Comparison saved'));
    expect(text(dialog.querySelector('p'))).toBe(
      'Anyone with this link can open it and add comments.',
    );
    const link = dialog.querySelector('input[readonly]') as HTMLInputElement;
    expect(link.value).toBe('https://site.test/csv/?id=abc');

    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    button('Copy').click();
    await Promise.resolve();
    await Promise.resolve();
    flushSync();
    expect(copy).toHaveBeenCalledWith('https://site.test/csv/?id=abc');
    expect(button('Copied')).toBeTruthy();
    vi.advanceTimersByTime(1599);
    flushSync();
    expect(button('Copied')).toBeTruthy();
    vi.advanceTimersByTime(1);
    flushSync();
    expect(button('Copy')).toBeTruthy();

    button('Done').click();
    flushSync();
    expect(props.open).toBe(false);
    expect(dialog.open).toBe(false);

    props.updatable = true;
    props.open = true;
    flushSync();
    expect(text(dialog.querySelector('h2'))).toBe('Save comparison online');
    expect((dialog.querySelector('input') as HTMLInputElement).value).toBe('');
    expect((dialog.querySelector('select') as HTMLSelectElement).value).toBe('w');
    expect(button('Update link')).toBeTruthy();
  });

  it.each([
    ['with the error message', new Error('Share is too large.'), 'Share is too large.'],
    ['without a message', new Error(''), 'Could not save.'],
  ])(
    'shows an error toast when saving fails (%s) and stays on the first step',
    async (_, error, message) => {
      show(() => Promise.reject(error));
      button('Get shareable link').click();
      await vi.waitFor(() =>
        expect(toasts.current).toMatchObject({ text: message, type: 'error' }),
      );
      await settle();
      expect(button('Get shareable link').disabled).toBe(false);
    },
  );

  it('without a save of the tool says it is coming soon and closes', () => {
    const { props } = show(undefined);
    button('Get shareable link').click();
    flushSync();
    expect(toasts.current).toMatchObject({ text: 'Save Online — coming soon', type: 'info' });
    expect(props.open).toBe(false);
  });
});
