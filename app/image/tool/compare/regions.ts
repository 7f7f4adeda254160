/** Compare and ignore regions, drawn on the adjust preview in fractions of it. */
import type { PixelBox } from '$lib/image/pixel-engine';

export const MAX_IGNORE_REGIONS = 5;
/** Boxes narrower or lower than this many pixels are dropped. */
export const MIN_REGION_PIXELS = 4;

export type DrawMode = 'off' | 'compare' | 'ignore';

export interface Regions {
  compare: PixelBox | null;
  ignore: PixelBox[];
}

export const NO_REGIONS: Regions = Object.freeze({ compare: null, ignore: [] }) as Regions;

export const hasRegions = (r: Regions): boolean => r.compare !== null || r.ignore.length > 0;

const unit = (v: number) => Math.min(1, Math.max(0, v));

/** A drag from (x0, y0) to (x1, y1) in preview fractions as a box in picture pixels, or null. */
export function boxFromDrag(
  x0: number,
  y0: number,
  x1: number,
  y1: number,
  width: number,
  height: number,
): PixelBox | null {
  const [l, r] = [unit(Math.min(x0, x1)), unit(Math.max(x0, x1))];
  const [t, b] = [unit(Math.min(y0, y1)), unit(Math.max(y0, y1))];
  const box = {
    left: Math.round(l * width),
    top: Math.round(t * height),
    right: Math.round(r * width),
    bottom: Math.round(b * height),
  };
  if (box.right - box.left < MIN_REGION_PIXELS || box.bottom - box.top < MIN_REGION_PIXELS) {
    return null;
  }
  return box;
}

/** The regions after a drawn box: it replaces the compare region or joins the ignore list. */
export function addRegion(regions: Regions, mode: DrawMode, box: PixelBox | null): Regions {
  if (!box || mode === 'off') return regions;
  if (mode === 'compare') return { ...regions, compare: box };
  if (regions.ignore.length >= MAX_IGNORE_REGIONS) return regions;
  return { ...regions, ignore: [...regions.ignore, box] };
}

export const removeIgnore = (regions: Regions, index: number): Regions => ({
  ...regions,
  ignore: regions.ignore.filter((_, i) => i !== index),
});

export const boxTitle = (b: PixelBox): string => `${b.right - b.left} × ${b.bottom - b.top} px`;

export function drawHint(mode: DrawMode): string {
  if (mode === 'compare') return 'Drag on the preview to set the only area that gets compared.';
  if (mode === 'ignore') return 'Drag on the preview to exclude an area (up to 5).';
  return 'Pick Compare or Ignore, then drag a box on the preview.';
}
