import { compilePattern } from './pattern-cache';
import type { TuningRecord } from './tuning';

/** Stands in for every character of pattern-matched text, so lengths stay the same. */
export const MASK_CHAR = '\uE000';

const PLAIN_STYLE: Record<string, string> = {
  '\u2018': "'",
  '\u2019': "'",
  '\u201A': "'",
  '\u201B': "'",
  '\u2032': "'",
  '\u201C': '"',
  '\u201D': '"',
  '\u201E': '"',
  '\u201F': '"',
  '\u2033': '"',
  '\u00AB': '"',
  '\u00BB': '"',
  '\u2010': '-',
  '\u2011': '-',
  '\u2012': '-',
  '\u2013': '-',
  '\u2014': '-',
  '\u2015': '-',
  '\u2212': '-',
  '\u00A0': ' ',
  '\u202F': ' ',
};
const STYLED = new RegExp(`[${Object.keys(PLAIN_STYLE).join('')}]`, 'g');

/** True when the tuning changes the texts before they are compared. */
export function needsNormalisation(tuning: TuningRecord): boolean {
  return (
    tuning.ignoreCase || tuning.ignoreQuoteStyle || compilePattern(tuning.ignorePattern) !== null
  );
}

function maskMatches(text: string, pattern: RegExp): string {
  // Matching is per line; a CR that ends a line stays part of it. Only lines with a match are
  // copied anew.
  let out = '';
  let copied = 0;
  let changed = false;
  for (let start = 0; start <= text.length;) {
    let end = text.indexOf('\n', start);
    if (end < 0) end = text.length;
    const line = text.slice(start, end);
    const masked = line.replace(pattern, (match) => MASK_CHAR.repeat(match.length));
    if (masked !== line) {
      out += text.slice(copied, start) + masked;
      copied = end;
      changed = true;
    }
    start = end + 1;
  }
  return changed ? out + text.slice(copied) : text;
}

/**
 * Lower case without changing the length: a character whose lower form is longer stays. Final
 * sigma is folded into sigma so that the result never depends on the neighbouring letters.
 */
function lowerSameLength(text: string): string {
  let lower = text.toLowerCase();
  if (lower.length !== text.length) {
    lower = '';
    for (const ch of text) {
      const one = ch.toLowerCase();
      lower += one.length === ch.length ? one : ch;
    }
  }
  return lower.includes('ς') ? lower.replaceAll('ς', 'σ') : lower;
}

function plainStyle(text: string): string {
  return text.replace(STYLED, (ch) => PLAIN_STYLE[ch]);
}

/**
 * The text as the tuned comparison sees it. Every character is replaced by exactly one of the
 * same length, so every line and column of the result is the same place in `text`.
 */
export function normalise(text: string, tuning: TuningRecord): string {
  let out = text;
  const pattern = compilePattern(tuning.ignorePattern);
  if (pattern) out = maskMatches(out, pattern);
  if (tuning.ignoreCase) out = lowerSameLength(out);
  if (tuning.ignoreQuoteStyle) out = plainStyle(out);
  return out;
}

/** A line without a trailing CR and without the pattern's matches, normalised otherwise. */
export function patternKey(line: string, tuning: TuningRecord): string {
  const pattern = compilePattern(tuning.ignorePattern);
  if (!pattern) return normalise(line, tuning);
  const bare = (line.endsWith('\r') ? line.slice(0, -1) : line).replace(pattern, '');
  return normalise(bare, { ...tuning, ignorePattern: '' });
}

/** True when a valid pattern is set and the two lines agree once its matches are deleted. */
export function linesEqualUnderPattern(tuning: TuningRecord, a: string, b: string): boolean {
  return (
    compilePattern(tuning.ignorePattern) !== null && patternKey(a, tuning) === patternKey(b, tuning)
  );
}
