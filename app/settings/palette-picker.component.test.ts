import { flushSync, mount, unmount } from 'svelte';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import PalettePicker from './PalettePicker.svelte';
import { PaletteStore } from './settings.svelte';

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

describe('palette picker', () => {
  beforeEach(() => {
    localStorage.clear();
    document.documentElement.removeAttribute('style');
    document.documentElement.removeAttribute('data-diff-palette');
  });

  it('applies and stores each change at once; colour inputs only for Custom', () => {
    const store = new PaletteStore();
    app = mount(PalettePicker, { target: document.body, props: { store } });
    const select = document.querySelector('select[name="diff-palette"]') as HTMLSelectElement;
    expect([...select.options].map((o) => o.textContent)).toEqual([
      'Standard (red/green)',
      'Colour-blind friendly colours',
      'Custom',
    ]);
    expect(select.options[1].title).toBe(
      'Show removed text in orange and added text in blue instead of red and green, in every tool',
    );
    expect(document.querySelector('input[name="diff-color-removed"]')).toBeNull();

    select.value = 'custom';
    select.dispatchEvent(new Event('change', { bubbles: true }));
    flushSync();
    const removed = document.querySelector('input[name="diff-color-removed"]') as HTMLInputElement;
    expect(removed.value).toBe('#ff5166');
    expect(localStorage.getItem('diffPalette')).toBe('custom');

    removed.value = '#0000ff';
    removed.dispatchEvent(new Event('input', { bubbles: true }));
    flushSync();
    expect(document.documentElement.style.getPropertyValue('--del')).toBe('#0000ff');
    expect(JSON.parse(localStorage.getItem('diffColors')!)).toEqual({
      del: '#0000ff',
      ins: '#1f9d76',
    });

    select.value = 'cb';
    select.dispatchEvent(new Event('change', { bubbles: true }));
    flushSync();
    expect(document.documentElement.getAttribute('data-diff-palette')).toBe('cb');
    expect(document.querySelector('input[name="diff-color-removed"]')).toBeNull();
  });
});
