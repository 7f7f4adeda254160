/** The highlights of one page of one side. */
import { highlightTone } from './marks';
import type { FindMatch } from './find';
import type { ChangeRecord, DocSide, Highlight, PageRect } from './types';

export type PageHighlights = { changes: Highlight[]; finds: { rect: PageRect; active: boolean }[] };

/** Page number → highlights, for every page of a side that has any. */
export function sideHighlights(
  changes: readonly ChangeRecord[],
  active: number,
  side: DocSide,
  matches: readonly FindMatch[],
  activeMatch: number,
): Map<number, PageHighlights> {
  const pages = new Map<number, PageHighlights>();
  const at = (page: number) => {
    let entry = pages.get(page);
    if (!entry) pages.set(page, (entry = { changes: [], finds: [] }));
    return entry;
  };
  changes.forEach((change, i) => {
    const mark = change[side];
    // A ghost shows only while its change is the active one.
    if (mark.ghost && i !== active) return;
    const tone = highlightTone(change);
    for (const rect of mark.rects) {
      at(rect.page).changes.push({ rect, tone, active: i === active, ghost: mark.ghost });
    }
  });
  matches.forEach((match, i) => {
    if (match.side !== side) return;
    for (const rect of match.rects) at(rect.page).finds.push({ rect, active: i === activeMatch });
  });
  return pages;
}
