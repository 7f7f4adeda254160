import { describe, expect, it } from 'vitest';
import type { ChangeKind } from './change-kinds';
import type { PanelItem } from './panel-item';
import {
  effectiveFilter,
  filteredIndices,
  panelPosition,
  pressChip,
  stepTarget,
} from './panel-state';

const items = (...kinds: ChangeKind[]): PanelItem[] =>
  kinds.map((kind, i) => ({ kind, label: `#${i}` }));

describe('stepping', () => {
  const list = items('INSERTED', 'REPLACED', 'INSERTED', 'DELETED', 'INSERTED');
  const inserted = filteredIndices(list, 'INSERTED');

  it.each([
    ['next within the filter', inserted, 0, 'next', 2],
    ['previous within the filter', inserted, 2, 'previous', 0],
    ['next wraps to the first', inserted, 4, 'next', 0],
    ['previous wraps to the last', inserted, 0, 'previous', 4],
    ['next from a filtered-out change', inserted, 1, 'next', 2],
    ['previous from a filtered-out change', inserted, 3, 'previous', 2],
    ['next past the last filtered item', filteredIndices(list, 'REPLACED'), 3, 'next', 1],
    ['previous before the first filtered item', inserted, -1, 'previous', 4],
    ['one item stays on it', [3], 3, 'next', 3],
    ['one item stays on it backwards', [3], 3, 'previous', 3],
    ['nothing to step', [], 0, 'next', undefined],
  ] as const)('%s', (_name, filtered, current, direction, expected) => {
    expect(stepTarget(filtered, current, direction)).toBe(expected);
  });

  it.each([
    [inserted, 2, '2/3'],
    [inserted, 1, '–/3'],
    [[], 0, '0/0'],
  ])('position in %j at %i reads %s', (filtered, current, text) => {
    expect(panelPosition(filtered, current)).toBe(text);
  });
});

describe('filter chips', () => {
  const list = items('REPLACED', 'INSERTED', 'INSERTED');

  it('moves to the first item of a newly chosen kind, clears on a second press', () => {
    expect(pressChip(list, null, 0, 'INSERTED')).toEqual({ filter: 'INSERTED', jump: 1 });
    expect(pressChip(list, 'INSERTED', 1, 'INSERTED')).toEqual({ filter: null });
    expect(pressChip(list, null, 2, 'INSERTED')).toEqual({ filter: 'INSERTED' });
    expect(pressChip(list, 'INSERTED', 2, 'REPLACED')).toEqual({ filter: 'REPLACED', jump: 0 });
  });

  it('treats a filter whose kind has no items as no filter', () => {
    expect(effectiveFilter(list, 'DELETED')).toBeNull();
    expect(filteredIndices(list, effectiveFilter(list, 'DELETED'))).toEqual([0, 1, 2]);
    expect(pressChip(list, 'DELETED', 0, 'REPLACED')).toEqual({ filter: 'REPLACED' });
  });
});
