/** Changes panel, status bar and change records shared by every comparison tool. */
export { default as ChangesPanel } from './ChangesPanel.svelte';
export { default as DiffStatusBar } from './DiffStatusBar.svelte';
export * from './change-kinds';
export type { PanelItem, DiffCounts, StepDirection, StepperProps, SummaryPart } from './panel-item';
export * from './change-record';
export * from './line-change';
export { lineChangeItems, BLANK_LINE_LABEL, type LineReader } from './line-change-items';
export { stepperPosition } from './panel-state';
