/** The view modes of the document tool. */
import type { ViewTab } from '$lib/toolbar';

export type DocMode = 'side' | 'single' | 'pixels' | 'text' | 'details';

export const COMING_SOON = 'Coming soon';

export const VIEW_TABS: readonly ViewTab<DocMode>[] = [
  { value: 'side', label: 'Side by side' },
  { value: 'single', label: 'Single page' },
  { value: 'pixels', label: 'Pixels', disabled: true, title: COMING_SOON },
  { value: 'text', label: 'Redline', disabled: true, title: COMING_SOON },
  { value: 'details', label: 'Details', disabled: true, title: COMING_SOON },
];

/** Modes that show the page columns (and so zoom, find and the page stepper). */
export const showsPages = (mode: DocMode): boolean => mode === 'side' || mode === 'single';
