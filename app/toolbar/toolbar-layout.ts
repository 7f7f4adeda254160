/** When the toolbar switches to its compact form and back. */

export interface LayoutState {
  compact: boolean;
  /** Toolbar width at which a row-1 group last wrapped; null while in the full form. */
  wrapWidth: number | null;
}

export const RETURN_MARGIN = 100;

export const FULL_LAYOUT: LayoutState = { compact: false, wrapWidth: null };

/**
 * Compact as soon as a row-1 group wraps; back to full only once the toolbar is more than
 * 100 px wider than where it wrapped (so the form does not flip back and forth at one width).
 */
export function nextLayout(state: LayoutState, width: number, wrapped: boolean): LayoutState {
  if (!state.compact) return wrapped ? { compact: true, wrapWidth: width } : state;
  const at = state.wrapWidth ?? width;
  if (width > at + RETURN_MARGIN) return FULL_LAYOUT;
  // Still wrapping even in the compact form, at a smaller width: remember the smaller width.
  if (wrapped && width < at) return { compact: true, wrapWidth: width };
  return state;
}

/** Whether the children of a flex row spread over more than one line. */
export function childrenWrap(group: Element): boolean {
  const items = [...group.children].filter((el) => (el as HTMLElement).offsetParent !== null);
  if (items.length < 2) return false;
  const top = (items[0] as HTMLElement).offsetTop;
  return items.some((el) => (el as HTMLElement).offsetTop > top + 2);
}
