/** Row ids of the diff table: "l:r" labels as l × 1,000,000 + r ("-" counts as 0). */

const SCALE = 1_000_000;

/** The id of an index label, or null for header, gap and "0:0"-like labels. */
export function rowIdOf(label: string): number | null {
  const m = /^\s*(-|\d+):(-|\d+)\s*$/.exec(label);
  if (!m) return null;
  const l = m[1] === '-' ? 0 : Number(m[1]);
  const r = m[2] === '-' ? 0 : Number(m[2]);
  if (l === 0 && r === 0) return null;
  return l * SCALE + r;
}

/** The original and modified row of an id (null where that side has none). */
export function splitRowId(id: number): { original: number | null; modified: number | null } {
  const l = Math.floor(id / SCALE);
  const r = id % SCALE;
  return { original: l || null, modified: r || null };
}

/** The row's title in the comment popover and list. */
export function rowTitle(id: number): string {
  const { original, modified } = splitRowId(id);
  if (modified === null) return `Row ${original} · removed`;
  if (original === null) return `Row ${modified} · added`;
  return `Row ${modified}`;
}
