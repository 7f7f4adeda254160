/** The changes panel's items for a document comparison. */
import type { FormatDetail, PanelItem } from '$lib/text/changes';
import { mainMark, toneKind } from './marks';
import type { ChangeRecord } from './types';

const PICTURE_LABELS = {
  added: 'Image added',
  removed: 'Image removed',
  replaced: 'Image replaced',
  moved: 'Image moved',
  resized: 'Image resized',
} as const;

export function locationText(change: ChangeRecord): string {
  const pictureAddedOrRemoved =
    change.kind === 'GRAPHIC' &&
    (change.graphic?.change === 'added' || change.graphic?.change === 'removed');
  if (
    pictureAddedOrRemoved ||
    change.kind === 'INSERTED' ||
    change.kind === 'DELETED' ||
    change.original.ghost ||
    change.modified.ghost
  ) {
    return `Page ${mainMark(change).page}`;
  }
  const a = change.original.page;
  const b = change.modified.page;
  return a === b ? `Page ${a}` : `Page ${a} → ${b}`;
}

function formatText(d: FormatDetail): string {
  switch (d.t) {
    case 'font':
      return `Font: ${d.from} → ${d.to}`;
    case 'size':
      return `Size: ${d.from} → ${d.to} pt`;
    case 'color':
      return `Colour: ${d.from} → ${d.to}`;
    case 'bold':
      return d.on ? 'Bold added' : 'Bold removed';
    case 'italic':
      return d.on ? 'Italic added' : 'Italic removed';
  }
}

export function detailText(change: ChangeRecord): string | undefined {
  const parts: string[] = [];
  if (change.kind === 'GRAPHIC' && change.graphic) {
    const { from, to, page } = change.graphic;
    if (
      from &&
      to &&
      (Math.round(from.w) !== Math.round(to.w) || Math.round(from.h) !== Math.round(to.h))
    ) {
      parts.push(
        `${Math.round(from.w)} × ${Math.round(from.h)} → ${Math.round(to.w)} × ${Math.round(to.h)} pt`,
      );
    }
    if (page !== undefined) parts.push(`Moved to page ${page}`);
  } else if (change.move) {
    parts.push(
      change.move.role === 'from'
        ? `Moved to page ${change.move.page}`
        : `Moved from page ${change.move.page}`,
    );
  } else if (change.list) {
    const { count, restyled } = change.list;
    parts.push(restyled ? `Numbering style changed (${count})` : `List renumbered (${count})`);
  } else if (change.format) {
    if (change.format.everywhere) parts.push('Throughout the document');
    parts.push(...change.format.details.map(formatText));
  }
  return parts.length > 0 ? parts.join(' · ') : undefined;
}

export type Thumbs = { before?: string; after?: string };

/** One item per change, in the same order; thumbnails by change index where made. */
export function feedItems(
  changes: readonly ChangeRecord[],
  thumbs: ReadonlyMap<number, Thumbs> = new Map(),
): PanelItem[] {
  return changes.map((change, i) => {
    const item: PanelItem = {
      kind: change.kind,
      label:
        change.kind === 'GRAPHIC' && change.graphic
          ? PICTURE_LABELS[change.graphic.change]
          : change.label,
      location: locationText(change),
    };
    if (change.kind === 'GRAPHIC') item.tone = toneKind(change);
    const detail = detailText(change);
    if (detail) item.detail = detail;
    const pictures = thumbs.get(i);
    if (pictures) item.thumbs = pictures;
    return item;
  });
}
