import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Compare PDF files',
    headDescription: 'Find the differences between two documents.',
    title: 'Compare PDF files',
    subtitle: 'Find the differences between two documents.',
  },
});
