import { describe, expect, it, vi } from 'vitest';
import {
  dispositionFileName,
  fetchFile,
  FetchFileError,
  mediaType,
  parseFileUrl,
} from './fetch-file';

const reply = (body: BodyInit | null, init: ResponseInit = {}) =>
  vi.fn(async () => new Response(body, init));

describe('fetching a file from an address', () => {
  it.each([
    ['a blank text', '   ', undefined, true, 'invalid_url', 'That URL doesn’t look valid.'],
    [
      'an unparsable address',
      'http://',
      undefined,
      true,
      'invalid_url',
      'That URL doesn’t look valid.',
    ],
    [
      'no network',
      'example.com/a.csv',
      undefined,
      false,
      'network_offline',
      'You appear to be offline.',
    ],
    [
      'a refused cross-origin request',
      'example.com/a',
      () => Promise.reject(new TypeError('Failed to fetch')),
      true,
      'cors_error',
      'That file’s server doesn’t allow cross-origin downloads.',
    ],
    [
      'another network failure',
      'example.com/a',
      () => Promise.reject(new Error('socket hang up')),
      true,
      'download_error',
      'Could not download that file.',
    ],
    [
      'a 404',
      'example.com/a',
      async () => new Response('no', { status: 404 }),
      true,
      'http_error_404',
      'Server responded with 404.',
    ],
    [
      'an empty body',
      'example.com/a',
      async () => new Response(new Uint8Array(0)),
      true,
      'empty_file',
      'That file is empty.',
    ],
  ] as const)('fails on %s', async (_, url, doFetch, online, reason, message) => {
    const error = await fetchFile(url, { fetch: doFetch as never, online: () => online }).catch(
      (e: unknown) => e,
    );
    expect(error).toBeInstanceOf(FetchFileError);
    expect(error).toMatchObject({ reason, message });
  });

  it('adds https:// when the scheme is missing and keeps an upper-case http scheme', () => {
    expect(parseFileUrl('  example.com/x.txt ')?.href).toBe('https://example.com/x.txt');
    expect(parseFileUrl('HTTP://example.com/x')?.href).toBe('http://example.com/x');
  });

  it('names the file from the header, else the path, else "downloaded-file"', async () => {
    const online = () => true;
    const named = await fetchFile('https://h.test/dl?id=3', {
      online,
      fetch: reply('abc', {
        headers: {
          'content-disposition': 'attachment; filename="report.csv"',
          'content-type': 'Text/CSV; charset=utf-8',
        },
      }),
    });
    expect(named).toMatchObject({ name: 'report.csv', type: 'text/csv' });
    expect(Array.from(named.bytes)).toEqual([97, 98, 99]);
    const fromPath = await fetchFile('https://h.test/files/Q3%20numbers.xlsx/', {
      online,
      fetch: reply(new Uint8Array([1])),
    });
    expect(fromPath).toMatchObject({ name: 'Q3 numbers.xlsx', type: '' });
    const bare = await fetchFile('https://h.test/', { online, fetch: reply('x') });
    expect(bare.name).toBe('downloaded-file');
  });

  it.each([
    ['attachment; filename="a b.pdf"', 'a b.pdf'],
    ["attachment; filename*=UTF-8''%C3%9Cbersicht%20Q3.pdf", 'Übersicht Q3.pdf'],
    ['attachment; filename="plain.pdf"; filename*=utf-8\'\'%E2%82%AC.pdf', '€.pdf'],
    ['attachment; filename*="%E2%82%AC.txt"', '€.txt'],
    ['inline; filename=unquoted.txt', 'unquoted.txt'],
    ['attachment; filename="../../etc/passwd"', 'passwd'],
    ['attachment; filename="semi;colon.txt"', 'semi;colon.txt'],
    ['attachment', undefined],
  ])('reads the content-disposition %s', (header, name) => {
    expect(dispositionFileName(header)).toBe(name);
  });

  it('drops media type parameters', () => {
    expect(mediaType('application/pdf; name="x"')).toBe('application/pdf');
    expect(mediaType(null)).toBe('');
  });
});
