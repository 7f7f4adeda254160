/**
 * The view's locales in menu order; English is the base locale and has no address prefix.
 * @type {ReadonlyArray<{ code: string, dir: 'ltr' | 'rtl' }>}
 */
export const LOCALES = Object.freeze([
  { code: 'en', dir: 'ltr' },
  { code: 'ar', dir: 'rtl' },
  { code: 'de', dir: 'ltr' },
  { code: 'es', dir: 'ltr' },
  { code: 'fr', dir: 'ltr' },
  { code: 'id', dir: 'ltr' },
  { code: 'it', dir: 'ltr' },
  { code: 'ja', dir: 'ltr' },
  { code: 'ko', dir: 'ltr' },
  { code: 'pt', dir: 'ltr' },
]);

export const BASE_LOCALE = 'en';
