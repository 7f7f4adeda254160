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

/** A sort key read once: its trimmed text and its number value (NaN when it is no number). */
export interface SortKey {
  text: string;
  value: number;
}

export function sortKey(text: string): SortKey {
  const trimmed = text.trim();
  return { text: trimmed, value: numberValue(trimmed) };
}

/** Order of two keys read by sortKey: empty keys last, two different numbers by value, else locale-aware. */
export function compareKeys(x: SortKey, y: SortKey): number {
  if (x.text === '' || y.text === '') return x.text === y.text ? 0 : x.text === '' ? 1 : -1;
  if (!Number.isNaN(x.value) && !Number.isNaN(y.value) && x.value !== y.value)
    return x.value < y.value ? -1 : 1;
  collator ??= new Intl.Collator(undefined, { sensitivity: 'base', numeric: true });
  return collator.compare(x.text, y.text);
}

/** Sort-key order: empty keys last, two different numbers by value, else locale-aware. */
export function compareSortKeys(a: string, b: string): number {
  return compareKeys(sortKey(a), sortKey(b));
}
