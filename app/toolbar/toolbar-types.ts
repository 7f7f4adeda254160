/** Records the tools hand to the toolbar pieces. */
import type { Snippet } from 'svelte';

export interface ViewTab<T extends string = string> {
  value: T;
  label: string;
  icon?: Snippet;
  disabled?: boolean;
  /** Tooltip, e.g. why the tab is disabled. */
  title?: string;
}

export interface ExportFormat {
  label: string;
  run: () => void | Promise<void>;
}

export interface PanelTab<T extends string = string> {
  value: T;
  label: string;
  count?: number;
}
