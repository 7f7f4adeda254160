import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import ClearConfirm from './ClearConfirm.svelte';
import DropZone from './DropZone.svelte';
import { reactiveProps } from './test-props.svelte';

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, ' ').trim();

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

describe('drop zone', () => {
  it('opens the chooser on click, Enter and Space, hands over only the first dropped file', () => {
    const onFiles = vi.fn();
    app = mount(DropZone, {
      target: document.body,
      props: { label: 'Drop the original', hint: '.csv', accept: '.csv', onFiles },
    });
    flushSync();
    const zone = document.querySelector('.jx-drop-zone') as HTMLElement;
    const input = zone.querySelector('input[type="file"]') as HTMLInputElement;
    const chooser = vi.spyOn(input, 'click').mockImplementation(() => {});
    zone.click();
    for (const key of ['Enter', ' ', 'x'])
      zone.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    expect(chooser).toHaveBeenCalledTimes(3);

    const files = [new File(['a'], 'a.csv'), new File(['b'], 'b.csv')];
    const drop = new Event('drop', { bubbles: true, cancelable: true }) as DragEvent;
    Object.defineProperty(drop, 'dataTransfer', { value: { files } });
    zone.dispatchEvent(drop);
    expect(onFiles).toHaveBeenCalledWith([files[0]]);
  });

  it('ignores everything while disabled', () => {
    const onFiles = vi.fn();
    app = mount(DropZone, {
      target: document.body,
      props: { label: 'Drop', disabled: true, onFiles },
    });
    flushSync();
    const zone = document.querySelector('.jx-drop-zone') as HTMLElement;
    const chooser = vi.spyOn(zone.querySelector('input')!, 'click').mockImplementation(() => {});
    zone.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    const drop = new Event('drop', { bubbles: true, cancelable: true });
    Object.defineProperty(drop, 'dataTransfer', { value: { files: [new File(['a'], 'a.csv')] } });
    zone.dispatchEvent(drop);
    expect(chooser).not.toHaveBeenCalled();
    expect(onFiles).not.toHaveBeenCalled();
  });
});

describe('clear confirmation', () => {
  it.each([
    [1, 'Both files will be removed — and so will the 1 comment on them. This cannot be undone.'],
    [3, 'Both files will be removed — and so will the 3 comments on them. This cannot be undone.'],
  ])('with %i comment(s): says so, and "Clear everything" closes and clears', (count, message) => {
    const onClear = vi.fn();
    const props = reactiveProps({ open: false, count, onClear });
    app = mount(ClearConfirm, { target: document.body, props });
    props.open = true;
    flushSync();
    const dialog = document.querySelector('dialog')!;
    expect(text(dialog.querySelector('h2'))).toBe('Clear this comparison?');
    expect(text(dialog.querySelector('p'))).toBe(message);
    const buttons = [...dialog.querySelectorAll('button')];
    expect(buttons.map(text)).toEqual(['Cancel', 'Clear everything']);
    buttons[1].click();
    flushSync();
    expect(onClear).toHaveBeenCalledTimes(1);
    expect(props.open).toBe(false);
  });
});
