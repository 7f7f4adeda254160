import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Compare text',
    headDescription: 'Find the differences between two texts.',
    title: 'Compare text',
    subtitle: 'Find the differences between two texts.',
  },
});
