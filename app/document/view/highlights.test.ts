import { describe, expect, it } from 'vitest';
import { sideHighlights } from './highlights';
import type { ChangeRecord, PageMark } from './types';

const rect = (page: number) => ({ page, x: 0.1, y: 0.1, w: 0.1, h: 0.02 });
const mark = (pages: number[], extra: Partial<PageMark> = {}): PageMark => ({
  page: pages[0],
  rects: pages.map(rect),
  caret: false,
  ...extra,
});
const change = (
  kind: ChangeRecord['kind'],
  original: PageMark,
  modified: PageMark,
  graphic?: ChangeRecord['graphic'],
): ChangeRecord => ({
  kind,
  label: kind,
  before: '',
  after: '',
  range: { a0: 0, a1: 0, b0: 0, b1: 0 },
  original,
  modified,
  graphic,
});

describe('page highlights', () => {
  const changes = [
    change('REPLACED', mark([1]), mark([1, 2])),
    change('MOVED', mark([2]), mark([3], { ghost: true })),
    change('INSERTED', mark([2], { caret: true }), mark([2])),
    change('GRAPHIC', mark([3]), mark([3]), { change: 'removed' }),
    change('FORMATTED', mark([3]), mark([3])),
    change('RENUMBERED', mark([3]), mark([3])),
  ];

  it('colours each change by its kind and marks the active one', () => {
    const pages = sideHighlights(changes, 0, 'modified', [], 0);
    expect(pages.get(1)!.changes.map((h) => [h.tone, h.active])).toEqual([['changed', true]]);
    expect(pages.get(2)!.changes.map((h) => h.tone)).toEqual(['changed', 'added']);
    expect(pages.get(3)!.changes.map((h) => h.tone)).toEqual(['removed', 'formatted', 'changed']);
  });

  it('draws a ghost only while its change is active', () => {
    expect(
      sideHighlights(changes, 0, 'modified', [], 0)
        .get(3)!
        .changes.some((h) => h.ghost),
    ).toBe(false);
    const active = sideHighlights(changes, 1, 'modified', [], 0).get(3)!.changes[0];
    expect(active).toMatchObject({ tone: 'moved', ghost: true, active: true });
  });

  it('adds the find matches of this side only, the active one marked', () => {
    const matches = [
      { side: 'original' as const, rects: [rect(1)] },
      { side: 'modified' as const, rects: [rect(5)] },
      { side: 'modified' as const, rects: [rect(5)] },
    ];
    const pages = sideHighlights([], 0, 'modified', matches, 2);
    expect(pages.get(5)!.finds.map((f) => f.active)).toEqual([false, true]);
    expect(pages.has(1)).toBe(false);
  });
});
