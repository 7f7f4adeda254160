import type { ChangeKind } from './change-kinds';
import { hasModifiedLines, hasOriginalLines, type LineChange } from './line-change';
import type { PanelItem } from './panel-item';

export const BLANK_LINE_LABEL = '(blank line)';

/** Text of a 1-based line of one side. */
export type LineReader = (lineNumber: number) => string;

function kindOf(c: LineChange): ChangeKind {
  const before = hasOriginalLines(c);
  const after = hasModifiedLines(c);
  if (before && after) return 'REPLACED';
  return before ? 'DELETED' : 'INSERTED';
}

function location(start: number, end: number): string {
  return end > start ? `Line ${start}–${end}` : `Line ${start}`;
}

/**
 * Panel items for the text tool, one per line change in the same order. Each describes the
 * modified side when it has lines, else the original side.
 */
export function lineChangeItems(
  changes: readonly LineChange[],
  originalLine: LineReader,
  modifiedLine: LineReader,
): PanelItem[] {
  return changes.map((c) => {
    const modifiedSide = hasModifiedLines(c);
    const start = modifiedSide ? c.modifiedStartLineNumber : c.originalStartLineNumber;
    const end = modifiedSide ? c.modifiedEndLineNumber : c.originalEndLineNumber;
    const read = modifiedSide ? modifiedLine : originalLine;
    const first = start > 0 ? read(start).trim() : '';
    return { kind: kindOf(c), label: first || BLANK_LINE_LABEL, location: location(start, end) };
  });
}
