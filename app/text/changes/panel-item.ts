import type { ChangeKind } from './change-kinds';

/** One entry of the changes panel; the panel keeps the producer's order. */
export type PanelItem = {
  kind: ChangeKind;
  /** One-line summary. */
  label: string;
  /** Where the change is, e.g. 'Line 12', a page, '40%, 15%'. */
  location?: string;
  /** A second line of explanation. */
  detail?: string;
  /** Small pictures of the changed object (image addresses). */
  thumbs?: { before?: string; after?: string };
  /** Kind whose colours the badge uses instead of `kind`'s. */
  tone?: ChangeKind;
};

/** Counts shown by the status bar. */
export type DiffCounts = { removed: number; added: number; changes: number; reordered?: number };

export type StepDirection = 'next' | 'previous';

/** The status bar's stepper. */
export type StepperProps = {
  position: string;
  disabled: boolean;
  onStep: (delta: -1 | 1) => void;
  previousLabel?: string;
  nextLabel?: string;
};

/** One part of a custom status bar summary, e.g. { value: 3, label: 'Only in original' }. */
export type SummaryPart = { value: number | string; label: string };
