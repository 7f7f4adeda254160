/** The text options: what differs from the defaults, and the pattern field's check. */
import type { TuningRecord } from '$lib/text/diff/tuning';

export interface TextOptions {
  wordWrap: 'on' | 'off';
  trimWhitespace: boolean;
  showMoves: boolean;
  tuning: TuningRecord;
}

/** The options button's dot. */
export function optionsChanged(o: TextOptions): boolean {
  return (
    o.wordWrap === 'off' ||
    !o.trimWhitespace ||
    o.tuning.ignoreCase ||
    o.tuning.ignoreQuoteStyle ||
    o.tuning.wordLevel ||
    o.tuning.ignorePattern !== '' ||
    o.showMoves
  );
}

/** Empty, or a regular expression that compiles. */
export function isUsablePattern(text: string): boolean {
  if (text === '') return true;
  try {
    new RegExp(text);
    return true;
  } catch {
    return false;
  }
}
