import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Account',
    headDescription: 'Sign in to share comparisons.',
    title: 'Account',
    subtitle: 'Sign in to share comparisons.',
  },
});
