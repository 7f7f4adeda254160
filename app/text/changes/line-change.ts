/** A character change inside a line change; 1-based, end exclusive. */
export type CharChange = {
  originalStartLineNumber: number;
  originalStartColumn: number;
  originalEndLineNumber: number;
  originalEndColumn: number;
  modifiedStartLineNumber: number;
  modifiedStartColumn: number;
  modifiedEndLineNumber: number;
  modifiedEndColumn: number;
};

/**
 * One line change as the diff editor reports it. Line numbers are inclusive; a side without
 * lines has end 0 and start = the line after which the change sits.
 */
export type LineChange = {
  originalStartLineNumber: number;
  originalEndLineNumber: number;
  modifiedStartLineNumber: number;
  modifiedEndLineNumber: number;
  charChanges?: CharChange[];
};

export type DiffStatistics = { additions: number; deletions: number; changes: number };

export function hasOriginalLines(c: LineChange): boolean {
  return c.originalStartLineNumber > 0 && c.originalEndLineNumber >= c.originalStartLineNumber;
}

export function hasModifiedLines(c: LineChange): boolean {
  return c.modifiedStartLineNumber > 0 && c.modifiedEndLineNumber >= c.modifiedStartLineNumber;
}

/** Lines added and removed over all changes, and the number of changes. */
export function diffStatistics(changes: readonly LineChange[]): DiffStatistics {
  let additions = 0;
  let deletions = 0;
  for (const c of changes) {
    if (hasModifiedLines(c)) additions += c.modifiedEndLineNumber - c.modifiedStartLineNumber + 1;
    if (hasOriginalLines(c)) deletions += c.originalEndLineNumber - c.originalStartLineNumber + 1;
  }
  return { additions, deletions, changes: changes.length };
}

/** A line mapping of the diff service (end-exclusive line ranges). */
export type LineRangePair = {
  readonly original: { readonly startLineNumber: number; readonly endLineNumberExclusive: number };
  readonly modified: { readonly startLineNumber: number; readonly endLineNumberExclusive: number };
  readonly innerChanges?: readonly {
    readonly originalRange: {
      startLineNumber: number;
      startColumn: number;
      endLineNumber: number;
      endColumn: number;
    };
    readonly modifiedRange: {
      startLineNumber: number;
      startColumn: number;
      endLineNumber: number;
      endColumn: number;
    };
  }[];
};

/** The line change record of a mapping, as the diff editor reports it. */
export function toLineChange(m: LineRangePair): LineChange {
  const noOriginal = m.original.endLineNumberExclusive === m.original.startLineNumber;
  const noModified = m.modified.endLineNumberExclusive === m.modified.startLineNumber;
  const change: LineChange = {
    originalStartLineNumber: noOriginal
      ? m.original.startLineNumber - 1
      : m.original.startLineNumber,
    originalEndLineNumber: noOriginal ? 0 : m.original.endLineNumberExclusive - 1,
    modifiedStartLineNumber: noModified
      ? m.modified.startLineNumber - 1
      : m.modified.startLineNumber,
    modifiedEndLineNumber: noModified ? 0 : m.modified.endLineNumberExclusive - 1,
  };
  if (!noOriginal && !noModified && m.innerChanges) {
    change.charChanges = m.innerChanges.map(({ originalRange: o, modifiedRange: d }) => ({
      originalStartLineNumber: o.startLineNumber,
      originalStartColumn: o.startColumn,
      originalEndLineNumber: o.endLineNumber,
      originalEndColumn: o.endColumn,
      modifiedStartLineNumber: d.startLineNumber,
      modifiedStartColumn: d.startColumn,
      modifiedEndLineNumber: d.endLineNumber,
      modifiedEndColumn: d.endColumn,
    }));
  }
  return change;
}
