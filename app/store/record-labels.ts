/** Display texts for saved comparisons. */

import type { ComparisonRecord } from './comparison-record';

type Named = Pick<ComparisonRecord, 'type' | 'title' | 'originalFileName' | 'modifiedFileName'>;

/** Row title in "Recent comparisons". */
export function historyTitle(record: Named): string {
  return (
    record.title || record.originalFileName || record.modifiedFileName || 'Untitled comparison'
  );
}

/** Row title in the account page's local files. */
export function localFileTitle(record: Named): string {
  const { title, originalFileName: a, modifiedFileName: b } = record;
  if (title) return title;
  if (a && b) return `${a} vs ${b}`;
  return a || b || `${record.type} comparison`;
}

/** The save time as a local date and time. */
export function formatSavedAt(timestamp: number, locale?: string): string {
  return new Date(timestamp).toLocaleString(locale, { dateStyle: 'medium', timeStyle: 'short' });
}
