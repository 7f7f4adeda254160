/** Zoom percentages: manual steps and the fitted value. */
export const ZOOM_MIN = 25;
export const ZOOM_MAX = 300;
export const ZOOM_STEP = 10;

export const clampZoom = (z: number): number => Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, z));

/** One step out (-1) or in (+1), kept within the limits. */
export const stepZoom = (zoom: number, direction: -1 | 1): number =>
  clampZoom(zoom + direction * ZOOM_STEP);

/** The zoom of a fit factor: its floor in percent, within the limits. */
export const fittedZoom = (factor: number): number => clampZoom(Math.floor(factor * 100));

export const canZoomOut = (zoom: number): boolean => zoom > ZOOM_MIN;
export const canZoomIn = (zoom: number): boolean => zoom < ZOOM_MAX;
