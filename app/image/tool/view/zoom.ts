/** Zoom and pan of the view frame. */
import type { PixelBox } from '$lib/image/pixel-engine';

export const MIN_ZOOM = 0.25;
export const MAX_ZOOM = 8;
export const WHEEL_STEP = 1.15;
export const BUTTON_STEP = 1.3;
/** Drags longer than this many pixels suppress the click that ends them. */
export const DRAG_THRESHOLD = 3;

export interface ZoomState {
  zoom: number;
  x: number;
  y: number;
}

export const NO_ZOOM: ZoomState = Object.freeze({ zoom: 1, x: 0, y: 0 });

const limit = (z: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z));

/**
 * Zooms by `factor` around the point (px, py), measured from the frame's centre; the content
 * under that point stays where it is. At zoom 1 the offset is 0.
 */
export function zoomAround(s: ZoomState, factor: number, px: number, py: number): ZoomState {
  const zoom = limit(s.zoom * factor);
  if (zoom === 1) return { ...NO_ZOOM };
  const k = zoom / s.zoom;
  return { zoom, x: px - (px - s.x) * k, y: py - (py - s.y) * k };
}

/** Zoom and offset that centre a box of the shown picture box in the frame. */
export function focusBox(
  box: PixelBox,
  picture: { width: number; height: number },
  frame: { width: number; height: number },
  shown: { x: number; y: number; width: number; height: number },
): ZoomState {
  const bw = ((box.right - box.left) / picture.width) * shown.width;
  const bh = ((box.bottom - box.top) / picture.height) * shown.height;
  const zoom = Math.min(
    8,
    Math.max(1, Math.min(frame.width / Math.max(bw, 1), frame.height / Math.max(bh, 1)) * 0.5),
  );
  // Centre of the box relative to the frame's centre, at zoom 1.
  const cx = shown.x + ((box.left + box.right) / 2 / picture.width) * shown.width - frame.width / 2;
  const cy =
    shown.y + ((box.top + box.bottom) / 2 / picture.height) * shown.height - frame.height / 2;
  if (zoom === 1) return { ...NO_ZOOM };
  return { zoom, x: -cx * zoom, y: -cy * zoom };
}

export const zoomText = (zoom: number): string => `${Math.round(zoom * 100)}%`;
