/** Ordering of cell texts for column names and sort keys. */

let collator: Intl.Collator | null = null;

/** Locale-aware: trimmed, case and accents ignored, digit runs compared by value. */
export function compareText(a: string, b: string): number {
  collator ??= new Intl.Collator(undefined, { sensitivity: 'base', numeric: true });
  return collator.compare(a.trim(), b.trim());
}

const NUMBER = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:e[+-]?\d+)?$/i;

/** The value of a text that reads entirely as a decimal number, else NaN. */
export function numberValue(text: string): number {
  return NUMBER.test(text) ? Number(text) : NaN;
}

/** Sort-key order: empty keys last, two different numbers by value, else locale-aware. */
export function compareSortKeys(a: string, b: string): number {
  const x = a.trim();
  const y = b.trim();
  if (x === '' || y === '') return x === y ? 0 : x === '' ? 1 : -1;
  const nx = numberValue(x);
  const ny = numberValue(y);
  if (!Number.isNaN(nx) && !Number.isNaN(ny) && nx !== ny) return nx < ny ? -1 : 1;
  return compareText(x, y);
}
