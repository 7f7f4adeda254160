import 'fake-indexeddb/auto';
import { flushSync, mount, unmount } from 'svelte';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import HistoryDialog from './HistoryDialog.svelte';
import {
  clearAllComparisons,
  listComparisons,
  saveComparison,
  type ComparisonRecord,
  type NewComparison,
  type ToolType,
} from './local-store';
import { reactiveProps } from './test-props.svelte';

const text = (el: Element | null | undefined) => el?.textContent?.replace(/\s+/g, ' ').trim();
const dialog = () => document.querySelector('dialog')!;
const rowTitles = () => [...document.querySelectorAll('.jx-history-name')].map(text);
const table = (name: string, names: Partial<NewComparison<'csv'>> = {}) =>
  ({
    ...names,
    data: { originalAoa: [[name]], modifiedAoa: [[`${name}!`]], annotations: [] },
  }) as NewComparison<'csv'>;

let app: ReturnType<typeof mount> | undefined;
beforeEach(() => clearAllComparisons());
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

function show(type: ToolType, onRestore?: (record: ComparisonRecord) => void) {
  const props = reactiveProps({ open: false, type, onRestore });
  app = mount(HistoryDialog, { target: document.body, props });
  props.open = true;
  flushSync();
  return props;
}

const listed = (count: number) =>
  vi.waitFor(() => expect(document.querySelectorAll('.jx-history-row')).toHaveLength(count));

describe('recent comparisons dialog', () => {
  it('lists the tool’s records newest first each time it opens, restores a row and closes', async () => {
    await saveComparison('csv', table('a', { originalFileName: 'left.csv' }));
    await saveComparison('csv', table('b', { title: 'Q3 numbers', originalFileName: 'x.csv' }));
    await saveComparison('csv', table('c', { modifiedFileName: 'right.csv' }));
    await saveComparison('csv', table('d'));
    await saveComparison('text', {
      data: { original: 'x', modified: 'y', language: 'plaintext', annotations: [] },
    });
    const onRestore = vi.fn();
    const props = show('csv', onRestore);

    expect(dialog().open).toBe(true);
    expect(text(dialog().querySelector('h2'))).toBe('Recent comparisons');
    expect(text(dialog().querySelector('p'))).toBe(
      'Your last comparisons on this device, saved automatically.',
    );
    expect(document.activeElement?.closest('dialog')).toBe(dialog());
    await listed(4);
    expect(rowTitles()).toEqual(['Untitled comparison', 'right.csv', 'Q3 numbers', 'left.csv']);
    expect(text(document.querySelector('.jx-history-when'))).toMatch(/\d/);

    props.open = false;
    flushSync();
    expect(dialog().open).toBe(false);
    await saveComparison('csv', table('e', { title: 'Newest' }));
    props.open = true;
    flushSync();
    await listed(5);
    expect(rowTitles()[0]).toBe('Newest');

    const rows = [...document.querySelectorAll<HTMLButtonElement>('.jx-history-restore')];
    expect(rows).toHaveLength(5);
    rows[3].click();
    flushSync();
    expect(onRestore).toHaveBeenCalledTimes(1);
    const restored = onRestore.mock.calls[0][0] as ComparisonRecord<'csv'>;
    expect(restored).toMatchObject({ type: 'csv', title: 'Q3 numbers' });
    expect(restored.data.originalAoa).toEqual([['b']]);
    // The tool may store the record again: it must be cloneable, not a reactive proxy.
    expect(() => structuredClone(restored)).not.toThrow();
    expect(props.open).toBe(false);
    expect(dialog().open).toBe(false);
  });

  it('deletes a row at once, leaving the other records and tools alone', async () => {
    await saveComparison('csv', table('a', { title: 'Keep' }));
    await saveComparison('csv', table('b', { title: 'Drop' }));
    await saveComparison('excel', table('c', { title: 'Other tool' }) as NewComparison<'excel'>);
    show('csv', vi.fn());
    await listed(2);

    const remove = document.querySelectorAll<HTMLButtonElement>('[aria-label="Delete"]');
    expect(remove).toHaveLength(2);
    remove[0].click();
    await listed(1);
    expect(rowTitles()).toEqual(['Keep']);
    expect((await listComparisons('csv')).map((r) => r.title)).toEqual(['Keep']);
    expect(await listComparisons('excel')).toHaveLength(1);
    // The focus stays in the dialog, on the next delete button.
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Delete');

    document.querySelector<HTMLButtonElement>('[aria-label="Delete"]')!.click();
    await vi.waitFor(() =>
      expect(text(document.querySelector('.jx-history-empty'))).toBe('No saved comparisons yet.'),
    );
    expect(document.querySelector('.jx-history-list')).toBeNull();
  });

  it('shows the empty box for a tool without records; Escape closes', async () => {
    await saveComparison('csv', table('a'));
    const props = show('image');
    await vi.waitFor(() =>
      expect(text(document.querySelector('.jx-history-empty'))).toBe('No saved comparisons yet.'),
    );
    dialog().dispatchEvent(new Event('cancel', { cancelable: true }));
    flushSync();
    expect(props.open).toBe(false);
    expect(dialog().open).toBe(false);
  });

  it('makes rows plain text when the tool offers no restore', async () => {
    await saveComparison('csv', table('a', { title: 'Only' }));
    show('csv');
    await listed(1);
    expect(document.querySelector('.jx-history-restore')).toBeNull();
    expect(document.querySelector('.jx-history-row button:not([aria-label="Delete"])')).toBeNull();
  });
});
