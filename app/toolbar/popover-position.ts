/** Keeps a popup of a given size at least `margin` px inside the window. */
export function clampToWindow(
  x: number,
  y: number,
  width: number,
  height: number,
  viewWidth: number,
  viewHeight: number,
  margin = 8,
): { left: number; top: number } {
  const clamp = (v: number, size: number, view: number) =>
    Math.max(margin, Math.min(v, view - size - margin));
  return { left: clamp(x, width, viewWidth), top: clamp(y, height, viewHeight) };
}
