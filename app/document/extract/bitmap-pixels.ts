/** A decoded bitmap drawn onto a 64 × 64 white square and read back as RGBA. */
import type { Pixels } from './fingerprint';

const SIDE = 64;

export async function bitmapPixels(bitmap: CanvasImageSource): Promise<Pixels | null> {
  let ctx: OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D | null = null;
  if (typeof OffscreenCanvas === 'function') {
    ctx = new OffscreenCanvas(SIDE, SIDE).getContext('2d');
  } else if (typeof document !== 'undefined') {
    const canvas = document.createElement('canvas');
    canvas.width = SIDE;
    canvas.height = SIDE;
    ctx = canvas.getContext('2d');
  }
  if (!ctx) return null;
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, SIDE, SIDE);
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(bitmap, 0, 0, SIDE, SIDE);
  const { data } = ctx.getImageData(0, 0, SIDE, SIDE);
  return { width: SIDE, height: SIDE, kind: 3, data };
}
