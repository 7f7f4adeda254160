import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Compare images',
    headDescription: 'Find the differences between two images.',
    title: 'Compare images',
    subtitle: 'Find the differences between two images.',
  },
});
