import { describe, expect, it } from 'vitest';
import { feedItems, locationText } from './feed';
import type { ChangeRecord, PageMark } from './types';

const mark = (page: number, extra: Partial<PageMark> = {}): PageMark => ({
  page,
  rects: [{ page, x: 0.1, y: 0.2, w: 0.1, h: 0.02 }],
  caret: false,
  ...extra,
});
const caret = (page: number): PageMark => mark(page, { caret: true });

const record = (over: Partial<ChangeRecord>): ChangeRecord => ({
  kind: 'REPLACED',
  label: 'a → b',
  before: 'a',
  after: 'b',
  range: { a0: 0, a1: 1, b0: 0, b1: 1 },
  original: mark(1),
  modified: mark(1),
  ...over,
});

describe('changes panel feed', () => {
  it.each<[string, Partial<ChangeRecord>, string]>([
    ['replaced on one page', {}, 'Page 1'],
    ['replaced across pages', { original: mark(2), modified: mark(3) }, 'Page 2 → 3'],
    [
      'inserted: the modified page',
      { kind: 'INSERTED', original: caret(4), modified: mark(5) },
      'Page 5',
    ],
    // A deletion's main side is the original (the modified mark is a caret).
    [
      'deleted: the original page',
      { kind: 'DELETED', original: mark(6), modified: caret(2) },
      'Page 6',
    ],
    [
      'ghost: the main side only',
      { kind: 'MOVED', original: mark(2), modified: mark(7, { ghost: true }) },
      'Page 2',
    ],
    [
      'picture added',
      { kind: 'GRAPHIC', original: caret(1), modified: mark(3), graphic: { change: 'added' } },
      'Page 3',
    ],
  ])('location: %s', (_name, over, text) => {
    expect(locationText(record(over))).toBe(text);
  });

  it.each<[string, Partial<ChangeRecord>, Partial<ReturnType<typeof feedItems>[number]>]>([
    [
      'resized and moved picture',
      {
        kind: 'GRAPHIC',
        original: mark(1),
        modified: mark(2),
        graphic: { change: 'resized', from: { w: 100.4, h: 50 }, to: { w: 120, h: 60.2 }, page: 2 },
      },
      {
        label: 'Image resized',
        tone: 'REPLACED',
        detail: '100 × 50 → 120 × 60 pt · Moved to page 2',
        location: 'Page 1 → 2',
      },
    ],
    [
      'picture whose rounded size stayed',
      {
        kind: 'GRAPHIC',
        graphic: { change: 'moved', from: { w: 100.2, h: 50 }, to: { w: 99.8, h: 50.4 } },
      },
      { label: 'Image moved', tone: 'MOVED', detail: undefined },
    ],
    [
      'removed picture',
      { kind: 'GRAPHIC', modified: caret(1), graphic: { change: 'removed' } },
      { label: 'Image removed', tone: 'DELETED' },
    ],
    [
      'moved text, old place',
      { kind: 'MOVED', move: { role: 'from', page: 4, pair: 1 } },
      { detail: 'Moved to page 4', tone: undefined },
    ],
    [
      'moved text, new place',
      { kind: 'MOVED', move: { role: 'to', page: 1, pair: 0 } },
      { detail: 'Moved from page 1' },
    ],
    [
      'renumbered list',
      { kind: 'RENUMBERED', list: { count: 3, restyled: false } },
      { detail: 'List renumbered (3)' },
    ],
    [
      'restyled list',
      { kind: 'RENUMBERED', list: { count: 2, restyled: true } },
      { detail: 'Numbering style changed (2)' },
    ],
    [
      'formatting throughout',
      {
        kind: 'FORMATTED',
        format: {
          everywhere: true,
          details: [
            { t: 'font', from: 'Helvetica', to: 'Times' },
            { t: 'size', from: 10, to: 12 },
            { t: 'color', from: '#000000', to: '#ff0000' },
            { t: 'bold', on: true },
            { t: 'italic', on: false },
          ],
        },
      },
      {
        detail:
          'Throughout the document · Font: Helvetica → Times · Size: 10 → 12 pt · Colour: #000000 → #ff0000 · Bold added · Italic removed',
      },
    ],
  ])('item: %s', (_name, over, expected) => {
    const [item] = feedItems([record(over)]);
    for (const [key, value] of Object.entries(expected)) {
      expect(item[key as keyof typeof item], key).toEqual(value);
    }
  });

  it('keeps the record order and attaches thumbnails by index', () => {
    const items = feedItems(
      [record({ label: 'first' }), record({ label: 'second' })],
      new Map([[1, { after: 'data:image/jpeg;base64,AA' }]]),
    );
    expect(items.map((i) => i.label)).toEqual(['first', 'second']);
    expect(items[0].thumbs).toBeUndefined();
    expect(items[1].thumbs).toEqual({ after: 'data:image/jpeg;base64,AA' });
  });
});
