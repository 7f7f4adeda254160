/** Compiled ignore patterns, kept because they run on every line of every computation. */
const compiled = new Map<string, RegExp | null>();

/** Most patterns kept at once; the cache is emptied when it is full. */
export const PATTERN_CACHE_LIMIT = 50;

/**
 * The pattern compiled with global matching and no other flags, or null when it is empty or
 * does not compile. Shared instances: use them only with `replace`, which resets `lastIndex`.
 */
export function compilePattern(text: string): RegExp | null {
  if (!text) return null;
  const known = compiled.get(text);
  if (known !== undefined) return known;
  let expression: RegExp | null;
  try {
    expression = new RegExp(text, 'g');
  } catch {
    expression = null;
  }
  if (compiled.size >= PATTERN_CACHE_LIMIT) compiled.clear();
  compiled.set(text, expression);
  return expression;
}

/** True for the empty text and for any text that compiles. */
export function patternValid(text: string): boolean {
  return text === '' || compilePattern(text) !== null;
}

export function patternCacheSize(): number {
  return compiled.size;
}
