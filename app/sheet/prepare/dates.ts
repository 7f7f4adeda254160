import type { TableData } from '../table-engine';

/** The date in "YYYY-MM-DD[ HH:MM[:SS]]" form, or null when the text is no date. */
export function readDateText(text: string, dayFirst: boolean): string | null {
  void text;
  void dayFirst;
  throw new Error('not ready');
}

/** Whether a side writes numeric dates day first. */
export function isDayFirst(table: TableData): boolean {
  void table;
  throw new Error('not ready');
}
