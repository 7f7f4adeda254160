/** Applying the alignment transform to a side's loaded picture. */
import { decodeBlob, recordFromPng, type ImageRecord } from './image-record';
import { drawTransformed, isIdentity, type AlignTransform } from './transform';

export const ALIGN_FAILED = 'Could not apply those adjustments.';

/** The adjusted copy, or null for the identity transform. */
export async function applyAlignment(
  loaded: ImageRecord,
  t: AlignTransform,
): Promise<ImageRecord | null> {
  if (isIdentity(t)) return null;
  const img = new Image();
  img.src = loaded.url;
  await img.decode();
  const canvas = document.createElement('canvas');
  canvas.width = loaded.width;
  canvas.height = loaded.height;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error(ALIGN_FAILED);
  drawTransformed(ctx, img, loaded.width, loaded.height, t);
  const png = await new Promise<Blob | null>((done) => canvas.toBlob(done, 'image/png'));
  if (!png) throw new Error(ALIGN_FAILED);
  return recordFromPng(png, loaded.name);
}

/** A region of a picture as a new local picture (the views other than Highlight). */
export async function cropPicture(
  url: string,
  box: { left: number; top: number; right: number; bottom: number },
): Promise<{ url: string; width: number; height: number }> {
  const img = new Image();
  img.src = url;
  await img.decode();
  const width = Math.max(1, box.right - box.left);
  const height = Math.max(1, box.bottom - box.top);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('Could not crop to that region.');
  ctx.drawImage(img, box.left, box.top, width, height, 0, 0, width, height);
  const png = await new Promise<Blob | null>((done) => canvas.toBlob(done, 'image/png'));
  if (!png) throw new Error('Could not crop to that region.');
  return decodeBlob(png);
}
