import { describe, expect, it } from 'vitest';
import type { WordToken } from '../engine';
import { compareRequest, type SideInput } from './compare-request';
import { DEFAULT_OPTIONS, optionsChanged } from './options';
import { paneHint, paneLabel, previewLine } from './pane-texts';

describe('input pane texts', () => {
  const idle = { name: null, pages: null, converting: false, opening: false };
  it.each([
    [idle, 'or click to browse — PDF, Word, PowerPoint, ODF'],
    [{ ...idle, converting: true, opening: true }, 'Converting to PDF…'],
    [{ ...idle, opening: true, pages: 3 }, 'Reading…'],
    [{ ...idle, name: 'a.pdf', pages: 1 }, '1 page — drop another to replace it'],
    [{ ...idle, name: 'a.pdf', pages: 12 }, '12 pages — drop another to replace it'],
  ])('hint of %j', (state, text) => {
    expect(paneHint(state)).toBe(text);
  });

  it('labels and preview lines', () => {
    expect(paneLabel('original', null)).toBe('Drop original PDF here');
    expect(paneLabel('modified', 'b.pdf')).toBe('b.pdf');
    expect(previewLine(null)).toBe('No PDF yet');
    expect(previewLine(2)).toBe('2 pages — drop another to replace it');
  });
});

describe('compare request', () => {
  const tokens: WordToken[] = [{ page: 1, text: 'a', x: 0, y: 0, w: 0.1, h: 0.1 }];
  const richTokens: WordToken[] = [{ ...tokens[0], s: 0 }];
  const side = (ocr = false): SideInput => ({
    tokens,
    pageCount: 2,
    ocr,
    rich: { tokens: richTokens, styles: [{ font: 'Helvetica' }] },
    figures: [],
  });

  it('sends the ignore choices and no extras by default', () => {
    const request = compareRequest({ ...DEFAULT_OPTIONS, footnotes: true }, side(), {
      ...side(),
      pageCount: 5,
    });
    expect(request.ignore).toEqual({ headersFooters: false, footnotes: true });
    expect(request.pageCounts).toEqual({ original: 2, modified: 5 });
    expect(request.rich).toEqual({ moved: false, lists: false, formatting: false, images: false });
    expect(request.styles).toBeUndefined();
    expect(request.figures).toBeUndefined();
    expect(request.original).toEqual(tokens);
  });

  it('uses the rich words and styles for formatting, and the pictures for images', () => {
    const all = { ...DEFAULT_OPTIONS, formatting: true, images: true };
    const request = compareRequest(all, side(), side());
    expect(request.original).toEqual(richTokens);
    expect(request.styles?.modified).toEqual([{ font: 'Helvetica' }]);
    expect(request.figures).toEqual({ original: [], modified: [] });
  });

  it('compares neither formatting nor pictures when a side was read with OCR', () => {
    const all = { ...DEFAULT_OPTIONS, formatting: true, images: true, moved: true };
    const request = compareRequest(all, side(true), side());
    expect(request.rich).toEqual({ moved: true, lists: false, formatting: false, images: false });
    expect(request.original).toEqual(tokens);
    expect(request.figures).toBeUndefined();
  });

  it('marks the options as changed when any is on', () => {
    expect(optionsChanged(DEFAULT_OPTIONS)).toBe(false);
    expect(optionsChanged({ ...DEFAULT_OPTIONS, images: true })).toBe(true);
  });
});
