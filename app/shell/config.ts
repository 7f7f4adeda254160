/** Runtime configuration the view reads at start. */

export interface RuntimeConfig {
  /** Base address of the product's API server, ending in "/v1". */
  PUBLIC_API_URL: string;
  /** Base address of the product's website. */
  PUBLIC_SITE_URL: string;
}

export const DEFAULT_API_URL = 'https://api.juxtra.app/v1';
export const DEFAULT_SITE_URL = 'https://juxtra.app';

function clean(value: unknown, fallback: string): string {
  return typeof value === 'string' && value.trim() !== ''
    ? value.trim().replace(/\/+$/, '')
    : fallback;
}

export function readConfig(env: Record<string, unknown> = import.meta.env ?? {}): RuntimeConfig {
  return {
    PUBLIC_API_URL: clean(env.PUBLIC_API_URL, DEFAULT_API_URL),
    PUBLIC_SITE_URL: clean(env.PUBLIC_SITE_URL, DEFAULT_SITE_URL),
  };
}

export const config: RuntimeConfig = readConfig();
