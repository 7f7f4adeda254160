/** Drawing one page onto a canvas at a scale, sharp on high-density screens. */
import type { PDFPageProxy, RenderTask } from 'pdfjs-dist';

export const RENDER_FAILED = 'Could not render this page.';

export interface PageRender {
  task: RenderTask;
  /** CSS size of the drawn page. */
  width: number;
  height: number;
}

/**
 * Starts drawing; await `task.promise` for the end and call `task.cancel()` when the page leaves
 * the screen. Throws RENDER_FAILED when the canvas gives no drawing surface.
 */
export function renderPage(
  page: PDFPageProxy,
  canvas: HTMLCanvasElement,
  scale: number,
  pixelRatio: number = globalThis.devicePixelRatio || 1,
): PageRender {
  const view = page.getViewport({ scale });
  canvas.width = Math.max(1, Math.floor(view.width * pixelRatio));
  canvas.height = Math.max(1, Math.floor(view.height * pixelRatio));
  canvas.style.width = `${view.width}px`;
  canvas.style.height = `${view.height}px`;
  const context = canvas.getContext('2d');
  if (!context) throw new Error(RENDER_FAILED);
  const transform = pixelRatio === 1 ? undefined : [pixelRatio, 0, 0, pixelRatio, 0, 0];
  const task = page.render({ canvas, canvasContext: context, viewport: view, transform });
  return { task, width: view.width, height: view.height };
}
