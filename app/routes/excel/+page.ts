import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Compare Excel Files Online',
    headDescription:
      'Upload two Excel workbooks to see added, removed, and changed cells highlighted row by row, in a table or plain-text view.',
    title: 'Compare Excel Files Online',
    subtitle:
      'Upload two Excel workbooks to see added, removed, and changed cells highlighted row by row, in a table or plain-text view.',
  },
});
