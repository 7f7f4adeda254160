import { describe, expect, it } from 'vitest';
import {
  delocalisePath,
  localeName,
  localeOfPath,
  localiseHref,
  localisePath,
  LOCALES,
  textDirection,
} from './locale';
import { documentTitle, guardNavigation } from './navigation';

const SITE = 'https://juxtra.app';
const at = (path: string) => new URL(path, 'app://localhost/');

describe('navigation guard', () => {
  it.each([
    ['/', true],
    ['/csv/', true],
    ['/excel', true],
    ['/de/pdf/', true],
    ['/ja/image', true],
    ['/account', true],
    ['/account/login', true],
    ['/ko/account/profile/', true],
    ['/pricing/', false],
    ['/code/', false],
    ['/json', false],
    ['/de/blog/hello/', false],
    ['/page/help', false],
    ['/accounts/', false],
    ['/xx/pdf/', false],
    ['/pdf/extra/', false],
  ])('%s allowed: %s', (path, allowed) => {
    expect(guardNavigation(at(path), SITE).allow).toBe(allowed);
  });

  it('opens the website with the original path and query', () => {
    expect(guardNavigation(at('/de/pricing?plan=team#faq'), `${SITE}/`)).toEqual({
      allow: false,
      external: 'https://juxtra.app/de/pricing?plan=team',
    });
  });
});

describe('document title', () => {
  it.each([
    ['/', null, 'Text — Juxtra'],
    ['/pdf/', null, 'PDF — Juxtra'],
    ['/de/csv/', null, 'CSV — Juxtra'],
    ['/excel', null, 'Juxtra'],
    ['/account/', null, 'Juxtra'],
    ['/nowhere/', 404, 'Juxtra — Page Not Found'],
    ['/pdf/', 500, 'Juxtra — Something Went Wrong'],
  ])('%s (error %s) -> %s', (path, status, title) => {
    expect(documentTitle(path, status)).toBe(title);
  });
});

describe('locales', () => {
  it.each([
    ['/', 'en', '/'],
    ['/de/csv/', 'de', '/csv/'],
    ['/ja/excel/', 'ja', '/excel/'],
    ['/ar/', 'ar', '/'],
    ['/ko', 'ko', '/'],
    ['/en/pdf/', 'en', '/en/pdf/'],
    ['/xx/pdf/', 'en', '/xx/pdf/'],
    ['/dev/', 'en', '/dev/'],
  ])('%s is %s and routes as %s', (path, locale, bare) => {
    expect(localeOfPath(path)).toBe(locale);
    expect(delocalisePath(path)).toBe(bare);
  });

  it.each([
    ['/pdf/', 'ko', '/ko/pdf/'],
    ['/', 'de', '/de/'],
    ['/de/pdf/', 'en', '/pdf/'],
    ['/de/pdf/', 'fr', '/fr/pdf/'],
    ['/page/help', 'ko', '/page/help'],
    ['/blog/post/', 'ar', '/blog/post/'],
    ['/changelog', 'it', '/changelog'],
    ['/pages/', 'it', '/it/pages/'],
  ])('localises %s for %s as %s', (path, locale, expected) => {
    expect(localisePath(path, locale)).toBe(expected);
  });

  it('keeps query and fragment and leaves other origins alone', () => {
    const base = 'app://localhost/de/pdf/?x=1';
    expect(localiseHref('/de/csv/?a=1#top', 'ja', base)).toBe('/ja/csv/?a=1#top');
    expect(localiseHref('https://example.com/pdf/', 'ja', base)).toBe('https://example.com/pdf/');
  });

  it('names every locale in its own language, right to left only for Arabic', () => {
    const names = LOCALES.map((l) => localeName(l.code));
    expect(new Set(names).size).toBe(10);
    expect(localeName('de')).toBe('Deutsch');
    expect(localeName('ja')).toBe('日本語');
    expect(LOCALES.filter((l) => textDirection(l.code) === 'rtl').map((l) => l.code)).toEqual([
      'ar',
    ]);
  });
});
