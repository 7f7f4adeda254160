import { describe, expect, it } from 'vitest';
import { readConfig, shareSiteUrl } from './config';

describe('runtime configuration', () => {
  it.each([
    [
      'the browser: the page origin',
      {},
      { origin: 'https://diff.example.org', desktop: false },
      'https://diff.example.org/v1',
      'https://juxtra.app',
    ],
    [
      'the desktop window: the local server',
      {},
      { origin: 'app://localhost', desktop: true },
      'http://127.0.0.1:8787/v1',
      'https://juxtra.app',
    ],
    ['no page at all', {}, { desktop: false }, 'http://127.0.0.1:8787/v1', 'https://juxtra.app'],
    [
      'build-time values, trailing slashes removed',
      { PUBLIC_API_URL: 'https://api.example.org/v1/', PUBLIC_SITE_URL: ' https://example.org/ ' },
      { origin: 'app://localhost', desktop: true },
      'https://api.example.org/v1',
      'https://example.org',
    ],
  ])('%s', (_, env, place, api, site) => {
    expect(readConfig(env, place)).toEqual({ PUBLIC_API_URL: api, PUBLIC_SITE_URL: site });
  });
});

describe('share links', () => {
  it.each([
    ['http://127.0.0.1:8787/v1', 'http://127.0.0.1:8787'],
    ['https://share.example.org/v1/', 'https://share.example.org'],
    ['https://example.org/api/v1', 'https://example.org/api'],
  ])('open on the server of %s', (api, site) => {
    expect(shareSiteUrl(api)).toBe(site);
  });
});
