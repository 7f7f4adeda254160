import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Sign in',
    headDescription: 'Signing in needs a connection to the Juxtra server.',
    title: 'Sign in',
    subtitle: 'Signing in needs a connection to the Juxtra server.',
  },
});
