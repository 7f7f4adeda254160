/** Runtime configuration the view reads at start. */
import { isDesktop } from '../bridge/host';

export interface RuntimeConfig {
  /** Base address of the product's API server, ending in "/v1". */
  PUBLIC_API_URL: string;
  /** Base address of the product's website. */
  PUBLIC_SITE_URL: string;
}

/** Our own server, as started beside the desktop window. */
export const DESKTOP_SITE_URL = 'http://127.0.0.1:8787';

/** Where the view runs: the page's origin in a browser, or inside the desktop window. */
export interface ConfigPlace {
  origin?: string;
  desktop: boolean;
}

function clean(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== ''
    ? value.trim().replace(/\/+$/, '')
    : undefined;
}

function currentPlace(): ConfigPlace {
  const origin = typeof location !== 'undefined' ? location.origin : undefined;
  return { origin: origin && origin !== 'null' ? origin : undefined, desktop: isDesktop() };
}

/**
 * Values given at build time win. Otherwise our server serves both the site and the API on one
 * origin: the page's own in a browser, the local server inside the desktop window.
 */
export function readConfig(
  env: Record<string, unknown> = import.meta.env ?? {},
  place: ConfigPlace = currentPlace(),
): RuntimeConfig {
  const site =
    place.desktop || !place.origin || !/^https?:/.test(place.origin)
      ? DESKTOP_SITE_URL
      : place.origin;
  return {
    PUBLIC_API_URL: clean(env.PUBLIC_API_URL) ?? `${site}/v1`,
    PUBLIC_SITE_URL: clean(env.PUBLIC_SITE_URL) ?? site,
  };
}

export const config: RuntimeConfig = readConfig();
