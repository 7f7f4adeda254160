/** Comparison options applied around the editor's diff computation. */
export type TuningRecord = {
  /** Compare as if both texts were lower-case. */
  ignoreCase: boolean;
  /** Curly and straight quotes, dashes and hyphens, no-break and plain spaces count as the same. */
  ignoreQuoteStyle: boolean;
  /** Widen every character change to whole words. */
  wordLevel: boolean;
  /** Regular expression; text it matches is not counted as a change. */
  ignorePattern: string;
};

export const defaultTuning: Readonly<TuningRecord> = Object.freeze({
  ignoreCase: false,
  ignoreQuoteStyle: false,
  wordLevel: false,
  ignorePattern: '',
});

export function sameTuning(a: TuningRecord, b: TuningRecord): boolean {
  return (
    a.ignoreCase === b.ignoreCase &&
    a.ignoreQuoteStyle === b.ignoreQuoteStyle &&
    a.wordLevel === b.wordLevel &&
    a.ignorePattern === b.ignorePattern
  );
}

export function copyTuning(t: TuningRecord): TuningRecord {
  return {
    ignoreCase: t.ignoreCase,
    ignoreQuoteStyle: t.ignoreQuoteStyle,
    wordLevel: t.wordLevel,
    ignorePattern: t.ignorePattern,
  };
}
