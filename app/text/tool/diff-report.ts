/** "Diff report (.txt)": the removed and added lines of every change. */
import type { DiffStatistics, LineChange } from '$lib/text/changes';

export const DIFF_REPORT_NAME = 'juxtra-diff.txt';

export interface DiffBlock {
  deletedLines: string[];
  addedLines: string[];
}

function sideLines(lines: readonly string[], start: number, end: number): string[] {
  return start > 0 && end >= start ? lines.slice(start - 1, end) : [];
}

export function diffBlocks(
  changes: readonly LineChange[],
  originalLines: readonly string[],
  modifiedLines: readonly string[],
): DiffBlock[] {
  return changes.map((c) => ({
    deletedLines: sideLines(originalLines, c.originalStartLineNumber, c.originalEndLineNumber),
    addedLines: sideLines(modifiedLines, c.modifiedStartLineNumber, c.modifiedEndLineNumber),
  }));
}

export function diffReport(
  blocks: readonly DiffBlock[],
  stats: Pick<DiffStatistics, 'additions' | 'deletions'>,
  originalName: string,
  modifiedName: string,
): string {
  const lines = [
    `--- ${originalName || 'original'}`,
    `+++ ${modifiedName || 'modified'}`,
    `@@ +${stats.additions} added, -${stats.deletions} removed @@`,
    '',
  ];
  if (blocks.length === 0) lines.push('No differences.');
  for (const block of blocks) {
    for (const line of block.deletedLines) lines.push('-' + line);
    for (const line of block.addedLines) lines.push('+' + line);
    lines.push('');
  }
  return lines.join('\n');
}

export const modifiedDownloadName = (name: string): string => `${name || 'modified'}.txt`;
