/** Draws the PNG export of Slider, Fade, Flicker and Blend. */
import type { ViewMode } from './modes';

type Picture = CanvasImageSource & { width: number; height: number };

/** The rectangle of a picture fitted and centred in a w × h canvas. */
export function fitRect(pw: number, ph: number, w: number, h: number) {
  const scale = Math.min(w / pw, h / ph);
  const width = pw * scale;
  const height = ph * scale;
  return { x: (w - width) / 2, y: (h - height) / 2, width, height };
}

/** The export canvas's size: the larger width by the larger height. */
export const exportSize = (a: Picture, b: Picture) => ({
  width: Math.max(a.width, b.width),
  height: Math.max(a.height, b.height),
});

/** The x where the slider export switches from the original to the modified. */
export const sliderSplit = (position: number, width: number): number =>
  Math.round((position / 100) * width);

export interface ExportState {
  mode: Exclude<ViewMode, 'diff' | 'details'>;
  position: number;
  fade: number;
}

export function drawExport(
  ctx: CanvasRenderingContext2D,
  original: Picture,
  modified: Picture,
  state: ExportState,
): void {
  const { width, height } = ctx.canvas;
  const draw = (p: Picture) => {
    const r = fitRect(p.width, p.height, width, height);
    ctx.drawImage(p, r.x, r.y, r.width, r.height);
  };
  if (state.mode === 'slider') {
    const split = sliderSplit(state.position, width);
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, split, height);
    ctx.clip();
    draw(original);
    ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.rect(split, 0, width - split, height);
    ctx.clip();
    draw(modified);
    ctx.restore();
    return;
  }
  draw(original);
  ctx.save();
  if (state.mode === 'fade') ctx.globalAlpha = state.fade;
  else ctx.globalCompositeOperation = 'difference';
  draw(modified);
  ctx.restore();
}
