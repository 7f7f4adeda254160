import { describe, expect, it } from 'vitest';
import { diffBlocks, diffReport, modifiedDownloadName } from './diff-report';

describe('diff report', () => {
  const original = ['a', 'b', 'c', 'd'];
  const modified = ['a', 'B', 'c', 'd', 'e'];
  const changes = [
    // b → B
    {
      originalStartLineNumber: 2,
      originalEndLineNumber: 2,
      modifiedStartLineNumber: 2,
      modifiedEndLineNumber: 2,
    },
    // e inserted after line 4
    {
      originalStartLineNumber: 4,
      originalEndLineNumber: 0,
      modifiedStartLineNumber: 5,
      modifiedEndLineNumber: 5,
    },
  ];

  it('lists removed then added lines of every block', () => {
    const blocks = diffBlocks(changes, original, modified);
    expect(blocks).toEqual([
      { deletedLines: ['b'], addedLines: ['B'] },
      { deletedLines: [], addedLines: ['e'] },
    ]);
    expect(diffReport(blocks, { additions: 2, deletions: 1 }, 'old.txt', '')).toBe(
      [
        '--- old.txt',
        '+++ modified',
        '@@ +2 added, -1 removed @@',
        '',
        '-b',
        '+B',
        '',
        '+e',
        '',
      ].join('\n'),
    );
  });

  it('says so when nothing differs', () => {
    expect(diffReport([], { additions: 0, deletions: 0 }, '', '')).toBe(
      '--- original\n+++ modified\n@@ +0 added, -0 removed @@\n\nNo differences.',
    );
  });

  it('names the modified file download', () => {
    expect(modifiedDownloadName('')).toBe('modified.txt');
    expect(modifiedDownloadName('b.json')).toBe('b.json.txt');
  });
});
