/** Locale of the current address, and localising / de-localising of addresses. */
import { BASE_LOCALE, LOCALES } from './locales.js';

export { BASE_LOCALE, LOCALES };
export type LocaleCode = (typeof LOCALES)[number]['code'];

const PREFIXED = new Set(LOCALES.map((l) => l.code).filter((c) => c !== BASE_LOCALE));
/** Paths that read the same in every locale. */
const UNLOCALISED = ['/blog', '/changelog', '/page'];

export function isLocale(code: string): boolean {
  return code === BASE_LOCALE || PREFIXED.has(code);
}

function isUnlocalised(path: string): boolean {
  return UNLOCALISED.some((p) => path === p || path.startsWith(`${p}/`));
}

function prefixOf(path: string): string | null {
  const match = /^\/([^/]+)(?:\/|$)/.exec(path);
  return match && PREFIXED.has(match[1]) ? match[1] : null;
}

/** The locale named by a path's prefix, else the base locale. */
export function localeOfPath(path: string): string {
  return prefixOf(path) ?? BASE_LOCALE;
}

export function textDirection(locale: string): 'ltr' | 'rtl' {
  return LOCALES.find((l) => l.code === locale)?.dir ?? 'ltr';
}

/** Removes a leading locale segment: "/ja/excel/" -> "/excel/", "/de" -> "/". */
export function delocalisePath(path: string): string {
  const code = prefixOf(path);
  if (!code) return path;
  const rest = path.slice(code.length + 1);
  return rest === '' ? '/' : rest;
}

/** Writes a path for a locale: "/pdf/" in "ko" -> "/ko/pdf/"; "/page/help" stays. */
export function localisePath(path: string, locale: string): string {
  const bare = delocalisePath(path);
  if (locale === BASE_LOCALE || !PREFIXED.has(locale) || isUnlocalised(bare)) return bare;
  return `/${locale}${bare}`;
}

/**
 * Localises an address (absolute or relative to `base`), keeping query and fragment.
 * Addresses of another origin come back unchanged.
 */
export function localiseHref(href: string, locale: string, base: string): string {
  let url: URL;
  try {
    url = new URL(href, base);
  } catch {
    return href;
  }
  if (url.origin !== new URL(base).origin) return href;
  return localisePath(url.pathname, locale) + url.search + url.hash;
}

export function delocaliseHref(href: string, base: string): string {
  let url: URL;
  try {
    url = new URL(href, base);
  } catch {
    return href;
  }
  if (url.origin !== new URL(base).origin) return href;
  return delocalisePath(url.pathname) + url.search + url.hash;
}

const FALLBACK_NAMES: Record<string, string> = {
  en: 'English',
  ar: 'العربية',
  de: 'Deutsch',
  es: 'Español',
  fr: 'Français',
  id: 'Indonesia',
  it: 'Italiano',
  ja: '日本語',
  ko: '한국어',
  pt: 'Português',
};

/** A locale's name in its own language, from the platform's language-name data. */
export function localeName(code: string): string {
  try {
    const name = new Intl.DisplayNames([code], { type: 'language' }).of(code);
    if (name && name !== code) return name.charAt(0).toLocaleUpperCase(code) + name.slice(1);
  } catch {
    // no language-name data on this platform
  }
  return FALLBACK_NAMES[code] ?? code;
}
