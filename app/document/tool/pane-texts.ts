/** Texts of the input panes. */
import type { DocSide } from '../view/types';

export type PaneState = {
  name: string | null;
  pages: number | null;
  converting: boolean;
  opening: boolean;
};

export const pagesText = (count: number): string =>
  `${count} ${count === 1 ? 'page' : 'pages'} — drop another to replace it`;

export const paneLabel = (side: DocSide, name: string | null): string =>
  name ?? `Drop ${side} PDF here`;

export function paneHint(s: PaneState): string {
  if (s.converting) return 'Converting to PDF…';
  if (s.opening) return 'Reading…';
  if (s.pages !== null) return pagesText(s.pages);
  return 'or click to browse — PDF, Word, PowerPoint, ODF';
}

export const previewLine = (pages: number | null): string =>
  pages === null ? 'No PDF yet' : pagesText(pages);
