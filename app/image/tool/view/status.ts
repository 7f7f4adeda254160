/** The status bar texts of the image tool. */

export interface StatusInput {
  busy: boolean;
  result: { misMatchPercentage: number; isSameDimensions: boolean } | null;
  areaCount: number;
  resize: boolean;
  compareRegion: boolean;
  ignoreCount: number;
  /** The similarity with two decimals, from the engine. */
  similar?: string;
}

export interface StatusTexts {
  summary: string[];
  sizeWarning: string | null;
  regionWarning: string | null;
  similar: string;
}

export const SIZE_WARNING_TITLE = 'The two images have different dimensions';

/** Written as a plain number: 3.5, not 3.50. */
export const plainNumber = (n: number): string => String(Number(n.toFixed(2)));

export function statusTexts(s: StatusInput): StatusTexts {
  if (!s.result) {
    return {
      summary: [s.busy ? 'Comparing…' : 'No comparison yet'],
      sizeWarning: null,
      regionWarning: null,
      similar: '— similar',
    };
  }
  const summary = [`${plainNumber(s.result.misMatchPercentage)}% of pixels differ`];
  if (s.areaCount > 0) summary.push(`Changed areas: ${s.areaCount}`);
  const regions = [
    ...(s.compareRegion ? ['Region-limited'] : []),
    ...(s.ignoreCount > 0 ? [`${s.ignoreCount} ignored`] : []),
  ];
  return {
    summary,
    sizeWarning: s.result.isSameDimensions
      ? null
      : s.resize
        ? 'Sizes differ — scaled to match'
        : 'Sizes differ — compared at original size',
    regionWarning: regions.length ? regions.join(' · ') : null,
    similar: `${s.similar ?? similarText(s.result.misMatchPercentage)}% similar`,
  };
}

/** 100 − the percentage limited to 0–100, both with two decimals. */
export function similarText(misMatchPercentage: number): string {
  const differ = Math.round(Math.min(100, Math.max(0, misMatchPercentage)) * 100) / 100;
  return (Math.round((100 - differ) * 100) / 100).toFixed(2);
}
