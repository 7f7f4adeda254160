/** Locale-aware ordering of cell texts: case and accents ignored, digit runs by value. */
export function compareText(a: string, b: string): number {
  void a;
  void b;
  throw new Error('not ready');
}

/** Sort-key order: empty keys last, numbers as numbers, else locale-aware. */
export function compareSortKeys(a: string, b: string): number {
  void a;
  void b;
  throw new Error('not ready');
}
