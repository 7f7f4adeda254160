/** Runtime configuration the view reads at start. */
import { isDesktop } from '../bridge/host';

export interface RuntimeConfig {
  /** Base address of the product's API server, ending in "/v1". */
  PUBLIC_API_URL: string;
  /** Base address of the product's website. */
  PUBLIC_SITE_URL: string;
}

/** Our own server, as started beside the desktop window. */
export const DESKTOP_SERVER_URL = 'http://127.0.0.1:8787';

/** The product's website (information pages, help). */
export const DEFAULT_SITE_URL = 'https://juxtra.app';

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
 * Values given at build time win. Otherwise the API is our own server, which also serves the
 * browser build: the page's own origin in a browser, the local server inside the desktop window.
 * The website stays the product's.
 */
export function readConfig(
  env: Record<string, unknown> = import.meta.env ?? {},
  place: ConfigPlace = currentPlace(),
): RuntimeConfig {
  const server =
    place.desktop || !place.origin || !/^https?:/.test(place.origin)
      ? DESKTOP_SERVER_URL
      : place.origin;
  return {
    PUBLIC_API_URL: clean(env.PUBLIC_API_URL) ?? `${server}/v1`,
    PUBLIC_SITE_URL: clean(env.PUBLIC_SITE_URL) ?? DEFAULT_SITE_URL,
  };
}

export const config: RuntimeConfig = readConfig();

/**
 * Where a shared link opens: the API server's own address, which serves the browser build
 * ("https://host/v1" gives "https://host").
 */
export function shareSiteUrl(apiUrl: string = config.PUBLIC_API_URL): string {
  return apiUrl.replace(/\/+$/, '').replace(/\/v1$/, '');
}
