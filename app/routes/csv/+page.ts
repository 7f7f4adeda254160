import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Compare CSV Files Online',
    headDescription:
      'Upload two CSV files to see added, removed, and changed rows highlighted cell by cell, in a table or plain-text view.',
    title: 'Compare CSV Files Online',
    subtitle:
      'Upload two CSV files to see added, removed, and changed rows highlighted cell by cell, in a table or plain-text view.',
  },
});
