import type { PageMeta } from '$lib/shell/page-meta';

export const load = (): { meta: PageMeta } => ({
  meta: {
    headTitle: 'Compare PDF files',
    headDescription: 'Find the differences between two documents.',
    title: 'Compare PDF and Word Documents Side by Side',
    subtitle:
      'Upload two PDFs or Word files to see text and layout changes highlighted, with a Changes panel and minimap for fast navigation through long documents.',
  },
});
