/** The comparison options of the options menu, their defaults and labels. */
import type { PixelOptions } from '$lib/image/pixel-engine';

export type DiffType = NonNullable<PixelOptions['diffType']>;
export type IgnoreChoice = NonNullable<PixelOptions['ignore']>;
export type Sensitivity = NonNullable<PixelOptions['sensitivity']>;

export interface ImageOptions {
  highlightColor: string;
  transparency: number;
  diffType: DiffType;
  ignore: IgnoreChoice;
  sensitivity: Sensitivity;
  resize: boolean;
}

export const DEFAULT_OPTIONS: Readonly<ImageOptions> = Object.freeze({
  highlightColor: '#ff00ff',
  transparency: 0.5,
  diffType: 'movement',
  ignore: 'ignoreLess',
  sensitivity: 'normal',
  resize: true,
});

export const DIFF_TYPES: readonly { value: DiffType; label: string }[] = [
  { value: 'movement', label: 'Movement' },
  { value: 'flat', label: 'Flat' },
  { value: 'flatDifferenceIntensity', label: 'Flat + intensity' },
  { value: 'movementDifferenceIntensity', label: 'Movement + intensity' },
  { value: 'diffOnly', label: 'Differences only' },
];

export const IGNORE_CHOICES: readonly { value: IgnoreChoice; label: string }[] = [
  { value: 'ignoreLess', label: 'Nothing' },
  { value: 'ignoreColors', label: 'Colours (compare brightness only)' },
  { value: 'ignoreAntialiasing', label: 'Antialiasing' },
  { value: 'ignoreAlpha', label: 'Transparency' },
];

export const SENSITIVITIES: readonly { value: Sensitivity; label: string }[] = [
  { value: 'highest', label: 'Highest (any difference)' },
  { value: 'high', label: 'High' },
  { value: 'normal', label: 'Normal' },
  { value: 'low', label: 'Low' },
  { value: 'lowest', label: 'Lowest (big changes only)' },
];

/** The options menu's changed mark; the colour is compared without regard to case. */
export function optionsChanged(o: ImageOptions): boolean {
  const d = DEFAULT_OPTIONS;
  return (
    o.highlightColor.toLowerCase() !== d.highlightColor ||
    o.transparency !== d.transparency ||
    o.diffType !== d.diffType ||
    o.ignore !== d.ignore ||
    o.sensitivity !== d.sensitivity ||
    o.resize !== d.resize
  );
}

/** "50%" for the transparency slider. */
export const percentText = (fraction: number): string => `${Math.round(fraction * 100)}%`;
