import { describe, expect, it, vi } from 'vitest';
import type { DocumentEngineModule } from '../../wasm/document-engine.js';
import { documentCases, partialMismatch } from './case-table';
import { compareWith, keepWith, loadDocumentEngine } from './document-engine';
import type { CompareRequest } from './types';

const rich = { moved: false, lists: false, formatting: false, images: false };

describe('document engine (WebAssembly)', () => {
  it.each(documentCases.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    const engine = await loadDocumentEngine();
    if (c.kept) {
      const ignore = c.request.ignore ?? { headersFooters: false, footnotes: false };
      expect(keepWith(engine, c.request.original, ignore)).toEqual(c.kept.original);
      expect(keepWith(engine, c.request.modified, ignore)).toEqual(c.kept.modified);
    }
    expect(partialMismatch(c.reply, compareWith(engine, c.request))).toBe('');
  });

  const word = { page: 1, text: 'x', x: 0.1, y: 0.1, w: 0.05, h: 0.02 };
  const counts = { original: 1, modified: 1 };
  it.each([
    ['a request that is not a record', null, /record/],
    ['words that are not a list', { original: {}, modified: [], pageCounts: counts, rich }, /list/],
    [
      'a word without text',
      { original: [{ ...word, text: 3 }], modified: [], pageCounts: counts, rich },
      /text/,
    ],
    [
      'a page beyond the count',
      { original: [{ ...word, page: 2 }], modified: [], pageCounts: counts, rich },
      /page/,
    ],
    [
      'a fractional page',
      { original: [{ ...word, page: 1.5 }], modified: [], pageCounts: counts, rich },
      /whole/,
    ],
    [
      'a position that is not a number',
      { original: [{ ...word, y: 'top' }], modified: [], pageCounts: counts, rich },
      /finite/,
    ],
    [
      'a picture without its grid',
      {
        original: [],
        modified: [],
        pageCounts: counts,
        rich: { ...rich, images: true },
        figures: {
          original: [
            { page: 1, x: 0, y: 0, w: 1, h: 1, pt: { w: 50, h: 50 }, thumb: [1], rgb: [1, 2, 3] },
          ],
          modified: [],
        },
      },
      /1024/,
    ],
  ])('answers %s with an error reply', async (_name, request, message) => {
    const reply = compareWith(await loadDocumentEngine(), request);
    expect(reply.t).toBe('e');
    expect(reply.t === 'e' && reply.d).toMatch(message);
  });

  it('keeps the engine usable after an error reply', async () => {
    const engine = await loadDocumentEngine();
    compareWith(engine, {
      original: [{ ...word, page: 9 }],
      modified: [],
      pageCounts: counts,
      rich,
    });
    const request: CompareRequest = {
      original: [word],
      modified: [word],
      pageCounts: counts,
      rich,
    };
    expect(compareWith(engine, request)).toEqual({
      t: 'ok',
      changes: [],
      pages: [{ original: 1, modified: 1 }],
    });
  });

  it('a word holding a line feed stays one word', async () => {
    const engine = await loadDocumentEngine();
    const request: CompareRequest = {
      original: [{ ...word, text: 'a\nb' }, word],
      modified: [{ ...word, text: 'a b' }, word],
      pageCounts: counts,
      rich,
    };
    const reply = compareWith(engine, request);
    expect(reply).toEqual({ t: 'ok', changes: [], pages: [{ original: 1, modified: 1 }] });
  });
});

describe('loading the engine', () => {
  it('tries again after a failed load', async () => {
    const create = vi
      .fn<() => Promise<DocumentEngineModule>>()
      .mockRejectedValueOnce(new Error('fetch failed'))
      .mockResolvedValueOnce({} as DocumentEngineModule);
    // A loader of its own so that the loaded engine of the other tests is not touched.
    const { loadDocumentEngine: load } = await import('./document-engine?retry' as string);
    await expect(load(create)).rejects.toThrow('fetch failed');
    await expect(load(create)).resolves.toEqual({});
    expect(create).toHaveBeenCalledTimes(2);
  });
});
