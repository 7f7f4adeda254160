/** Row ids of the diff table: "l:r" labels as l × 1,000,000 + r ("-" counts as 0). */

const SCALE = 1_000_000;

const DASH = 45;
const ZERO = 48;

/** A side of a label from `from` to `to`: its number, 0 for "-", or -1 for anything else. */
function sideOf(label: string, from: number, to: number): number {
  if (to - from === 1 && label.charCodeAt(from) === DASH) return 0;
  if (to === from || to - from > 15) return -1;
  let n = 0;
  for (let i = from; i < to; i++) {
    const d = label.charCodeAt(i) - ZERO;
    if (d < 0 || d > 9) return -1;
    n = n * 10 + d;
  }
  return n;
}

/** The id of an index label, or null for header, gap and "0:0"-like labels. */
export function rowIdOf(label: string): number | null {
  // Labels as the engine writes them are read without a pattern (a long
  // result has one per row).
  const colon = label.indexOf(':');
  if (colon > 0) {
    const l = sideOf(label, 0, colon);
    const r = sideOf(label, colon + 1, label.length);
    if (l >= 0 && r >= 0) return l === 0 && r === 0 ? null : l * SCALE + r;
  }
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
