/**
 * Desktop link rule: clicks on mailto: links or on links to other sites open the system browser
 * instead of loading in the window. Links of the view's own origin are left to the router.
 */
import type { Action } from 'svelte/action';

/** The address to open externally for a link, or null when the view handles it. */
export function externalLinkTarget(href: string, pageUrl: string): string | null {
  let url: URL;
  try {
    url = new URL(href, pageUrl);
  } catch {
    return null;
  }
  if (url.protocol === 'mailto:') return url.href;
  if (
    (url.protocol === 'http:' || url.protocol === 'https:') &&
    url.origin !== new URL(pageUrl).origin
  ) {
    return url.href;
  }
  return null;
}

export interface DesktopLinkOptions {
  openExternal: (url: string) => void;
  /** The rule applies only inside the desktop application. */
  enabled: boolean;
}

export function onDesktopLinkClick(event: MouseEvent, openExternal: (url: string) => void): void {
  if (event.defaultPrevented || event.button !== 0) return;
  const start = event.composedPath?.()[0] ?? event.target;
  const anchor = (start as Element | null)?.closest?.('a[href], area[href]') as
    HTMLAnchorElement | HTMLAreaElement | null;
  if (!anchor) return;
  const target = externalLinkTarget(anchor.getAttribute('href') ?? '', anchor.ownerDocument.URL);
  if (!target) return;
  event.preventDefault();
  openExternal(target);
}

/** Installs the rule on the node's document, in the capture phase. */
export const desktopLinks: Action<HTMLElement, DesktopLinkOptions> = (node, options) => {
  let current = options;
  const listener = (event: MouseEvent) => {
    if (current.enabled) onDesktopLinkClick(event, current.openExternal);
  };
  const doc = node.ownerDocument;
  doc.addEventListener('click', listener, true);
  return {
    update(next) {
      current = next;
    },
    destroy() {
      doc.removeEventListener('click', listener, true);
    },
  };
};
