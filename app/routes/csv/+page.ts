import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Compare CSV files',
    headDescription: 'Find the differences between two CSV files.',
    title: 'Compare CSV files',
    subtitle: 'Find the differences between two CSV files.',
  },
});
