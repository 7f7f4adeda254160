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
  const style = { dateStyle: 'medium', timeStyle: 'short' } as const;
  const date = new Date(timestamp);
  try {
    return date.toLocaleString(locale || undefined, style);
  } catch {
    // An unknown language tag: fall back to the system's.
    return date.toLocaleString(undefined, style);
  }
}

/** The view's language, for dates shown next to its texts. */
export function pageLocale(): string | undefined {
  return (typeof document !== 'undefined' && document.documentElement.lang) || undefined;
}
