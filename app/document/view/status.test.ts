import { describe, expect, it } from 'vitest';
import { changeTick, commentTick, dragStart } from './minimap';
import { changePosition, statusTexts } from './status';
import type { ChangeRecord, PageMark } from './types';

const mark = (page: number, y = 0.5, caret = false): PageMark => ({
  page,
  rects: [{ page, x: 0.1, y, w: caret ? 0.003 : 0.1, h: 0.02 }],
  caret,
});

const change = (
  kind: ChangeRecord['kind'],
  range: [number, number, number, number],
  original = mark(1),
  modified = mark(1),
): ChangeRecord => ({
  kind,
  label: kind,
  before: '',
  after: '',
  range: { a0: range[0], a1: range[1], b0: range[2], b1: range[3] },
  original,
  modified,
});

describe('status bar texts', () => {
  it.each([
    [
      { comparing: true, changes: null, pageCount: 3 },
      ['— words removed', '— words added', 'Comparing…'],
    ],
    [
      { comparing: false, changes: null, pageCount: 3 },
      ['— words removed', '— words added', 'No comparison yet'],
    ],
    [
      { comparing: false, changes: [], pageCount: 1 },
      ['−0 words removed', '+0 words added', '0 changes', '0 of 1 page'],
    ],
  ])('%j', (input, texts) => {
    expect(statusTexts(input)).toEqual(texts);
  });

  it('counts words of text changes only and pages by each change main side', () => {
    const changes = [
      change('REPLACED', [0, 2, 0, 3], mark(1), mark(1)),
      change('DELETED', [5, 9, 6, 6], mark(2), mark(2, 0.1, true)), // main side: original page 2
      change('INSERTED', [12, 12, 10, 11], mark(3, 0.1, true), mark(4)),
      change('MOVED', [20, 30, 20, 30], mark(1), mark(4)),
      change('GRAPHIC', [0, 0, 0, 0], mark(1), mark(1)),
    ];
    expect(statusTexts({ comparing: false, changes, pageCount: 5 })).toEqual([
      '−6 words removed',
      '+4 words added',
      '5 changes',
      '3 of 5 pages',
    ]);
    expect(statusTexts({ comparing: false, changes: changes.slice(0, 1), pageCount: 5 })[2]).toBe(
      '1 change',
    );
  });

  it.each([
    [0, 0, '0 of 0'],
    [0, 4, '1 of 4'],
    [3, 4, '4 of 4'],
  ])('stepper at %i of %i reads %s', (index, count, text) => {
    expect(changePosition(index, count)).toBe(text);
  });
});

describe('minimap', () => {
  it('places a change by its main mark and caps the last place', () => {
    expect(changeTick(change('REPLACED', [0, 1, 0, 1], mark(1), mark(3, 0.5)), 4)).toBeCloseTo(
      2.5 / 4,
    );
    // An insertion caret on the modified side is not the main mark.
    expect(
      changeTick(change('DELETED', [0, 1, 0, 0], mark(2, 0.25), mark(9, 0.9, true)), 4),
    ).toBeCloseTo(1.25 / 4);
    expect(changeTick(change('REPLACED', [0, 1, 0, 1], mark(4, 1), mark(4, 1)), 4)).toBe(0.999);
    expect(commentTick(2, 4)).toBeCloseTo(0.375);
  });

  it.each([
    [0.5, 0.05, 0.2, 0.45], // grabbed inside: the offset is kept
    [0.5, null, 0.2, 0.4], // grabbed outside: centred under the pointer
    [0.02, null, 0.2, 0],
    [0.99, null, 0.2, 0.8],
  ])('pointer %f grab %s window %f starts at %f', (pointer, grab, size, start) => {
    expect(dragStart(pointer, grab, size)).toBeCloseTo(start);
  });
});
