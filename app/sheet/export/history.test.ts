import { describe, expect, test } from 'vitest';
import { starterTable } from '../load/table';
import { historyData, restoreHistory, shouldSaveHistory } from './history';

describe('history records', () => {
  test.each([
    [[['a']], [['b']], true],
    [[['a']], starterTable(), false],
    [[[' ', null]], [['b']], false],
    [[[0]], [[false]], true],
  ])('save when both tables have content: %j / %j', (original, modified, save) => {
    expect(shouldSaveHistory(original, modified)).toBe(save);
  });

  test('a saved record restores its tables, names and comments', () => {
    const data = historyData([['a', 1]], [['b', true]], [{ row: '1:1', text: 'check' }]);
    expect(restoreHistory({ originalFileName: 'a.csv', modifiedFileName: 'b.csv', data })).toEqual({
      original: { table: [['a', 1]], name: 'a.csv' },
      modified: { table: [['b', true]], name: 'b.csv' },
      annotations: [{ row: '1:1', text: 'check' }],
    });
  });

  test('missing or broken tables restore as the starter table', () => {
    const restored = restoreHistory({ data: { originalAoa: 'x' as never } });
    expect(restored.original.table).toEqual(starterTable());
    expect(restored.modified.table).toEqual(starterTable());
    expect(restored.original.name).toBe('');
    expect(restored.annotations).toEqual([]);
  });
});
