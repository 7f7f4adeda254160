import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import {
  MAX_RECORDS_PER_TOOL,
  TOOL_TYPES,
  createLocalStore,
  newComparisonId,
  saveComparisonQuietly,
  type LocalStoreOptions,
  type NewComparison,
  type ToolType,
} from './local-store';
import { indexedDBName } from '$lib/shell/store-names';

/** A store on a fresh, empty database. */
function freshStore(options: LocalStoreOptions = {}) {
  const factory = new IDBFactory();
  return { factory, store: createLocalStore({ factory: () => factory, ...options }) };
}

const text = (original: string, extra: Partial<NewComparison<'text'>> = {}) =>
  ({
    data: { original, modified: `${original}!`, language: 'plaintext', annotations: [] },
    ...extra,
  }) as NewComparison<'text'>;

const sample: { [T in ToolType]: NewComparison<T> } = {
  text: text('a'),
  csv: { data: { originalAoa: [['a']], modifiedAoa: [['b']], annotations: [] } },
  excel: { data: { originalAoa: [['1', '2']], modifiedAoa: [['1', '3']], annotations: [] } },
  pdf: {
    title: 'a.pdf ↔ b.pdf',
    data: { original: new Blob(['%PDF-a']), modified: new Blob(['%PDF-b']), changeCount: 2 },
  },
  image: { data: { originalBlob: new Blob(['x']), modifiedBlob: new Blob(['y']) } },
};

describe('comparison ids', () => {
  it('are the type, the time in ms and base-36 digits of a random fraction', () => {
    expect(newComparisonId('pdf', 1767225600123, () => 0.5)).toBe('pdf-1767225600123-i');
    expect(newComparisonId('text', Date.now())).toMatch(/^text-\d{13}-[0-9a-z]+$/);
    // A fraction of 0 would give no digits at all.
    const fractions = [0, 0.25];
    expect(newComparisonId('csv', 7, () => fractions.shift()!)).toBe('csv-7-9');
  });

  it('are made on save when none is given and kept when one is', async () => {
    const { store } = freshStore();
    expect(await store.saveComparison('image', sample.image)).toMatch(/^image-\d+-[0-9a-z]+$/);
    expect(await store.saveComparison('image', { ...sample.image, id: 'mine' })).toBe('mine');
  });
});

describe('local comparison store', () => {
  it('keeps the newest 50 per tool, even when every save falls in the same millisecond', async () => {
    const { store } = freshStore({ now: () => 1_700_000_000_000 });
    const ids: string[] = [];
    for (let i = 0; i < MAX_RECORDS_PER_TOOL + 1; i++) {
      ids.push(await store.saveComparison('text', text(`pair ${i}`)));
    }
    await store.saveComparison('csv', sample.csv);

    const kept = await store.listComparisons('text');
    expect(kept.map((r) => r.id)).toEqual(ids.slice(1).reverse());
    expect(kept[0].data.original).toBe('pair 50');
    expect(await store.listComparisons('csv')).toHaveLength(1);
  });

  it('lists newest first and moves a re-saved record to the top without adding one', async () => {
    const { store } = freshStore();
    const first = await store.saveComparison('text', text('one', { originalFileName: 'a.txt' }));
    const second = await store.saveComparison('text', text('two'));
    expect((await store.listComparisons('text')).map((r) => r.id)).toEqual([second, first]);

    const comment = { id: 'c1', text: 'check this' };
    const again = await store.saveComparison(
      'text',
      text('one', { id: first, data: { ...text('one').data, annotations: [comment] } }),
    );
    expect(again).toBe(first);
    const list = await store.listComparisons('text');
    expect(list.map((r) => r.id)).toEqual([first, second]);
    expect(list[0]).toMatchObject({ type: 'text', data: { annotations: [comment] } });
    expect(list[0].originalFileName).toBeUndefined();
    expect(list[0].timestamp).toBeGreaterThan(list[1].timestamp);
  });

  it('sets type and timestamp itself, ignoring values the caller passes along', async () => {
    const { store } = freshStore({ now: () => 5000 });
    const restored = { ...sample.csv, type: 'pdf', timestamp: 1 } as NewComparison<'csv'>;
    await store.saveComparison('csv', restored);
    const [record] = await store.listComparisons('csv');
    expect(record).toMatchObject({ type: 'csv', timestamp: 5000 });
  });

  it('lists all tools together newest first, deletes one record of one store, clears all', async () => {
    const { store } = freshStore();
    for (const type of TOOL_TYPES) {
      await store.saveComparison(type, { ...sample[type], id: 'same-id' } as NewComparison);
    }
    const pdfKept = await store.saveComparison('pdf', sample.pdf);
    const all = await store.listAllComparisons();
    expect(all.map((r) => r.type)).toEqual(['pdf', 'image', 'pdf', 'excel', 'csv', 'text']);

    await store.deleteComparison('pdf', 'same-id');
    expect((await store.listComparisons('pdf')).map((r) => r.id)).toEqual([pdfKept]);
    for (const type of ['text', 'csv', 'excel', 'image'] as const) {
      expect((await store.listComparisons(type)).map((r) => r.id)).toEqual(['same-id']);
    }

    await store.clearAllComparisons();
    expect(await store.listAllComparisons()).toEqual([]);
    for (const type of TOOL_TYPES) expect(await store.listComparisons(type)).toEqual([]);
  });

  it('keeps binary content byte for byte', async () => {
    const { store } = freshStore();
    const pdfBytes = new Uint8Array([0x25, 0x50, 0x44, 0x46, 0x00, 0xff, 0x80, 0x0a]);
    const imageBytes = new Uint8Array(256).map((_, i) => 255 - i);
    await store.saveComparison('pdf', {
      data: {
        original: new Blob([pdfBytes], { type: 'application/pdf' }),
        modified: new File([pdfBytes.slice(4)], 'b.pdf', { type: 'application/pdf' }),
        changeCount: 1,
      },
    });
    await store.saveComparison('image', {
      data: { originalBlob: new Blob([imageBytes], { type: 'image/png' }) },
    });
    // Raw bytes in place of a Blob must survive as well.
    await store.saveComparison('text', {
      ...text('x'),
      data: { ...text('x').data, raw: imageBytes, buffer: pdfBytes.buffer },
    } as NewComparison<'text'>);

    const [pdf] = await store.listComparisons('pdf');
    expect(pdf.data.original.type).toBe('application/pdf');
    expect(new Uint8Array(await pdf.data.original.arrayBuffer())).toEqual(pdfBytes);
    expect(new Uint8Array(await pdf.data.modified.arrayBuffer())).toEqual(pdfBytes.slice(4));
    const [image] = await store.listComparisons('image');
    expect(new Uint8Array(await image.data.originalBlob!.arrayBuffer())).toEqual(imageBytes);
    expect(image.data.modifiedBlob).toBeUndefined();
    const [raw] = await store.listComparisons('text');
    const rawData = raw.data as unknown as { raw: Uint8Array; buffer: ArrayBuffer };
    expect(rawData.raw).toEqual(imageBytes);
    expect(new Uint8Array(rawData.buffer)).toEqual(pdfBytes);
  });

  it('opens the database once and shares the connection', async () => {
    const factory = new IDBFactory();
    const open = vi.spyOn(factory, 'open');
    const store = createLocalStore({ factory: () => factory });
    await Promise.all([store.listComparisons('pdf'), store.saveComparison('csv', sample.csv)]);
    await store.listAllComparisons();
    expect(open).toHaveBeenCalledTimes(1);
  });
});

describe('local comparison store when the database cannot be opened', () => {
  async function newerVersionFactory() {
    // A database of a later version refuses to open as version 1.
    const factory = new IDBFactory();
    await new Promise((resolve, reject) => {
      const request = factory.open(indexedDBName, 2);
      request.onsuccess = () => resolve(request.result.close());
      request.onerror = () => reject(request.error);
    });
    return factory;
  }

  const cases: [string, () => Promise<() => IDBFactory | undefined>][] = [
    ['no IndexedDB at all', async () => () => undefined],
    [
      'open throws',
      async () => () =>
        ({
          open() {
            throw new DOMException('denied', 'SecurityError');
          },
        }) as unknown as IDBFactory,
    ],
    [
      'the open request fails',
      async () =>
        (
          (f) => () =>
            f
        )(await newerVersionFactory()),
    ],
  ];

  it.each(cases)('%s: saves give undefined, lists are empty, nothing throws', async (_, make) => {
    const store = createLocalStore({ factory: await make() });
    const log = vi.fn();
    await expect(saveComparisonQuietly('text', text('a'), log, store)).resolves.toBeUndefined();
    expect(log).toHaveBeenCalledWith('Failed to save comparison history:', expect.anything());
    await expect(store.listComparisons('text')).resolves.toEqual([]);
    await expect(store.listAllComparisons()).resolves.toEqual([]);
    // Callers that report success must learn of the failure.
    await expect(store.saveComparison('pdf', sample.pdf)).rejects.toBeDefined();
    await expect(store.clearAllComparisons()).rejects.toBeDefined();
    await expect(store.deleteComparison('pdf', 'x')).rejects.toBeDefined();
  });

  it('tries again on the next operation after a failed open', async () => {
    const factory = new IDBFactory();
    let available = false;
    const store = createLocalStore({ factory: () => (available ? factory : undefined) });
    await expect(store.saveComparison('text', text('a'))).rejects.toThrow();
    available = true;
    const id = await store.saveComparison('text', text('b'));
    expect((await store.listComparisons('text')).map((r) => r.id)).toEqual([id]);
  });
});
