import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Compare Excel files',
    headDescription: 'Find the differences between two workbooks.',
    title: 'Compare Excel files',
    subtitle: 'Find the differences between two workbooks.',
  },
});
