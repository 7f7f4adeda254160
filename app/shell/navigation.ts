/** Navigation guard and document title rule. */
import { delocalisePath } from './locale';
import { PRODUCT_NAME, toolAt } from './tools';

export type GuardDecision = { allow: true } | { allow: false; external: string };

function withTrailingSlash(path: string): string {
  return path.endsWith('/') ? path : `${path}/`;
}

/**
 * Decides a navigation to `target` (an address of the view's own origin). The five tools and the
 * account pages stay in the view; anything else is a website page, opened from `siteBase`.
 */
export function guardNavigation(target: URL, siteBase: string): GuardDecision {
  const path = withTrailingSlash(delocalisePath(target.pathname));
  if (toolAt(path) || path.startsWith('/account/')) return { allow: true };
  return { allow: false, external: siteBase.replace(/\/+$/, '') + target.pathname + target.search };
}

export const NOT_FOUND_TITLE = `${PRODUCT_NAME} — Page Not Found`;
export const ERROR_TITLE = `${PRODUCT_NAME} — Something Went Wrong`;

/** Document title for a path, or for the error page when `errorStatus` is set. */
export function documentTitle(pathname: string, errorStatus?: number | null): string {
  if (errorStatus) return errorStatus === 404 ? NOT_FOUND_TITLE : ERROR_TITLE;
  const tool = toolAt(delocalisePath(pathname));
  return tool ? `${tool.label} — ${PRODUCT_NAME}` : PRODUCT_NAME;
}
