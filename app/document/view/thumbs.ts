/** Small JPEG pictures of the page regions of picture changes, for the changes panel. */
import type { PDFDocumentProxy } from 'pdfjs-dist';
import type { Thumbs } from './feed';
import type { ChangeRecord, DocSide, PageRect } from './types';

export const THUMB_LIMIT = 40;
export const THUMB_SIZE = 160;

/** Scale that makes the larger side of a box in points 160 pixels. */
export const thumbScale = (widthPt: number, heightPt: number): number =>
  THUMB_SIZE / Math.max(widthPt, heightPt, 1);

async function regionJpeg(doc: PDFDocumentProxy, rect: PageRect): Promise<string> {
  const page = await doc.getPage(rect.page);
  const base = page.getViewport({ scale: 1 });
  const scale = thumbScale(rect.w * base.width, rect.h * base.height);
  const viewport = page.getViewport({ scale });
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(rect.w * viewport.width));
  canvas.height = Math.max(1, Math.round(rect.h * viewport.height));
  await page.render({
    canvas,
    viewport,
    background: 'white',
    transform: [1, 0, 0, 1, -rect.x * viewport.width, -rect.y * viewport.height],
  }).promise;
  return canvas.toDataURL('image/jpeg', 0.85);
}

/**
 * Pictures of the first 40 picture changes, one after the other, each handed over as soon as it
 * is made; stops when `cancelled` turns true.
 */
export async function makeThumbs(
  changes: readonly ChangeRecord[],
  docs: Record<DocSide, PDFDocumentProxy | null>,
  cancelled: () => boolean,
  onThumbs: (index: number, thumbs: Thumbs) => void,
): Promise<void> {
  let made = 0;
  for (let i = 0; i < changes.length && made < THUMB_LIMIT; i++) {
    const change = changes[i];
    if (change.kind !== 'GRAPHIC') continue;
    made++;
    const thumbs: Thumbs = {};
    for (const [side, key] of [
      ['original', 'before'],
      ['modified', 'after'],
    ] as const) {
      const rect = change[side].rects[0];
      const doc = docs[side];
      if (!rect || !doc || change[side].caret) continue;
      try {
        thumbs[key] = await regionJpeg(doc, rect);
      } catch {
        // A region that cannot be drawn has no picture.
      }
      if (cancelled()) return;
    }
    onThumbs(i, thumbs);
  }
}
