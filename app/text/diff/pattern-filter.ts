import { DetailedLineRangeMapping } from 'monaco-editor/editor/common/diff/rangeMapping.js';
import type { DocumentDiff, InnerChange, LineMapping, LineSource } from './diff-types';
import { linesEqualUnderPattern } from './normalise';
import type { TuningRecord } from './tuning';

function lineCount(span: LineMapping['original']): number {
  return span.endLineNumberExclusive - span.startLineNumber;
}

function onlyPatternText(
  change: LineMapping,
  tuning: TuningRecord,
  original: LineSource,
  modified: LineSource,
): boolean {
  const count = lineCount(change.original);
  if (count !== lineCount(change.modified)) return false;
  for (let i = 0; i < count; i++) {
    const a = original(change.original.startLineNumber + i);
    const b = modified(change.modified.startLineNumber + i);
    if (!linesEqualUnderPattern(tuning, a, b)) return false;
  }
  return true;
}

function innerChangeIsPatternOnly(
  inner: InnerChange,
  tuning: TuningRecord,
  original: LineSource,
  modified: LineSource,
): boolean {
  const o = inner.originalRange;
  const m = inner.modifiedRange;
  if (o.startLineNumber !== o.endLineNumber || m.startLineNumber !== m.endLineNumber) return false;
  return linesEqualUnderPattern(tuning, original(o.startLineNumber), modified(m.startLineNumber));
}

/**
 * Drops changes made only of text the ignore pattern matches, and such inner changes of the
 * changes that stay. Moves are left alone. Call only with a valid, non-empty pattern.
 */
export function filterByPattern(
  diff: DocumentDiff,
  tuning: TuningRecord,
  original: LineSource,
  modified: LineSource,
): DocumentDiff {
  let dropped = false;
  const changes: LineMapping[] = [];
  for (const change of diff.changes) {
    if (onlyPatternText(change, tuning, original, modified)) {
      dropped = true;
      continue;
    }
    const inner = change.innerChanges;
    const kept = inner?.filter((c) => !innerChangeIsPatternOnly(c, tuning, original, modified));
    if (inner && kept && kept.length < inner.length) {
      dropped = true;
      changes.push(new DetailedLineRangeMapping(change.original, change.modified, kept));
    } else {
      changes.push(change);
    }
  }
  if (!dropped) return diff;
  return {
    ...diff,
    changes,
    identical: changes.length === 0 && diff.moves.length === 0,
  };
}
