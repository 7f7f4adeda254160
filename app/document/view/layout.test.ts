import { describe, expect, it } from 'vitest';
import {
  anchorOf,
  bandPages,
  fitFactor,
  pageAt,
  pageBoxes,
  scrollOfAnchor,
  scrollToPlace,
  stackHeight,
  stackWidth,
} from './layout';

const A4 = { width: 595, height: 842 };
const LETTER_WIDE = { width: 792, height: 612 };

describe('page stack', () => {
  it('stacks pages 14 px apart at the zoom and leaves out the last gap', () => {
    const boxes = pageBoxes([A4, LETTER_WIDE, A4], 50);
    expect(boxes.map((b) => b.top)).toEqual([0, 421 + 14, 421 + 14 + 306 + 14]);
    expect(stackHeight(boxes)).toBe(421 + 14 + 306 + 14 + 421);
    expect(stackWidth(boxes)).toBe(396);
    expect(stackHeight([])).toBe(0);
  });
});

describe('band of built pages', () => {
  // 20 pages of 100 px (zoom such that height is 100): tops 0, 114, 228, …
  const boxes = pageBoxes(
    Array.from({ length: 20 }, () => ({ width: 80, height: 100 })),
    100,
  );
  it.each([
    // scrollTop, viewHeight, pages
    [0, 200, [1, 2, 3, 4]],
    [1140, 200, [9, 10, 11, 12, 13, 14]],
    [2100, 200, [17, 18, 19, 20]],
    [0, 0, [1]],
  ])('scroll %i in a view of %i builds %j', (scrollTop, viewHeight, pages) => {
    expect(bandPages(boxes, scrollTop, viewHeight)).toEqual(pages);
  });

  it('builds a page that only touches the band from above or below', () => {
    // Band for scroll 500, view 100: 400..700. Page 4 spans 342..442, page 7 spans 684..784.
    expect(bandPages(boxes, 500, 100)).toEqual([4, 5, 6, 7]);
  });
});

describe('current page and kept place', () => {
  const boxes = pageBoxes([A4, A4, A4], 100);
  it.each([
    [0, 1],
    [842, 2], // within the gap allowance of page 2's top (856)
    [841, 1],
    [856 * 2, 3],
    [99999, 3],
  ])('scroll %i is on page %i', (scrollTop, page) => {
    expect(pageAt(boxes, scrollTop)).toBe(page);
  });

  it('keeps the page and the offset within it across a zoom change', () => {
    const anchor = anchorOf(boxes, 856 + 421);
    expect(anchor).toEqual({ page: 2, fraction: 0.5 });
    const doubled = pageBoxes([A4, A4, A4], 200);
    expect(scrollOfAnchor(doubled, anchor)).toBe(1684 + 14 + 842);
  });

  it('puts a place one third down the view, never above the top', () => {
    expect(scrollToPlace(boxes, 2, 0.5, 600)).toBe(856 + 421 - 200);
    expect(scrollToPlace(boxes, 1, 0.1, 600)).toBe(0);
    expect(scrollToPlace(boxes, 9, 0.1, 600)).toBe(0);
  });
});

describe('fit factor', () => {
  it.each([
    [623, 595, 1],
    [1218, 595, 2],
    [500, 0, 1],
    [0, 595, 1],
  ])('view %i over widest page %i gives %f', (view, widest, factor) => {
    expect(fitFactor(view, widest)).toBeCloseTo(factor);
  });
});
