import { describe, expect, it } from 'vitest';
import type { ComparisonRecord } from './comparison-record';
import { formatSavedAt, historyTitle, localFileTitle } from './record-labels';

type Names = Pick<ComparisonRecord, 'title' | 'originalFileName' | 'modifiedFileName'>;

describe('saved comparison titles', () => {
  const cases: [string, Names, string, string][] = [
    ['title wins', { title: 'Q3', originalFileName: 'a', modifiedFileName: 'b' }, 'Q3', 'Q3'],
    [
      'both names',
      { originalFileName: 'a.csv', modifiedFileName: 'b.csv' },
      'a.csv',
      'a.csv vs b.csv',
    ],
    ['left name only', { originalFileName: 'a.csv' }, 'a.csv', 'a.csv'],
    ['right name only', { modifiedFileName: 'b.csv' }, 'b.csv', 'b.csv'],
    [
      'empty texts count as missing',
      { title: '', originalFileName: '' },
      'Untitled comparison',
      'csv comparison',
    ],
    ['nothing', {}, 'Untitled comparison', 'csv comparison'],
  ];

  it.each(cases)('%s', (_, names, history, localFile) => {
    expect(historyTitle({ type: 'csv', ...names })).toBe(history);
    expect(localFileTitle({ type: 'csv', ...names })).toBe(localFile);
  });

  it('shows the save time as a local date and time', () => {
    const at = new Date(2026, 2, 7, 14, 5).getTime();
    const shown = formatSavedAt(at, 'en-GB');
    expect(shown).toContain('2026');
    expect(shown).toContain('14:05');
    expect(formatSavedAt(at, 'not a language!')).toBe(formatSavedAt(at));
  });
});
