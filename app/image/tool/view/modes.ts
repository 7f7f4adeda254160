/** The view modes of the compare stage and the names of their PNG exports. */

export type ViewMode = 'diff' | 'slider' | 'fade' | 'flicker' | 'blend' | 'details';

export const VIEW_TABS: readonly { value: ViewMode; label: string }[] = [
  { value: 'diff', label: 'Highlight' },
  { value: 'slider', label: 'Slider' },
  { value: 'fade', label: 'Fade' },
  { value: 'flicker', label: 'Flicker' },
  { value: 'blend', label: 'Blend' },
  { value: 'details', label: 'Details' },
];

const EXPORT_NAMES: Record<Exclude<ViewMode, 'details'>, string> = {
  diff: 'image-diff.png',
  slider: 'image-slider.png',
  fade: 'image-fade.png',
  flicker: 'image-flicker.png',
  blend: 'image-blend.png',
};

/** The PNG export's file name; none for Details. */
export const exportName = (mode: ViewMode): string | null =>
  mode === 'details' ? null : EXPORT_NAMES[mode];

export const FLICKER_SPEEDS = [
  { value: 1000, label: 'Slow' },
  { value: 600, label: 'Normal' },
  { value: 400, label: 'Fast' },
] as const;
