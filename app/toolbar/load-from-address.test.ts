import { describe, expect, it, vi } from 'vitest';
import { FetchFileError } from './fetch-file';
import { loadFromAddress, textLoader } from './load-from-address';

describe('loading sides from the page address', () => {
  it('does nothing without "original" and "modified"', async () => {
    const load = vi.fn();
    expect(
      await loadFromAddress({ url: new URL('https://a.test/?x=1'), load, accept: vi.fn() }),
    ).toBe(false);
    expect(load).not.toHaveBeenCalled();
  });

  it('loads both sides together and reports each failure with its side label', async () => {
    const accept = vi.fn();
    const showError = vi.fn();
    const url = new URL('https://a.test/csv/?modified=m.csv&original=o.csv');
    const ok = await loadFromAddress({
      url,
      load: async (address) => {
        if (address === 'o.csv')
          throw new FetchFileError('http_error_404', 'Server responded with 404.');
        throw {};
      },
      accept,
      showError,
    });
    expect(ok).toBe(false);
    expect(accept).not.toHaveBeenCalled();
    expect(showError.mock.calls).toEqual([
      ['Original: Server responded with 404.'],
      ['Modified: Could not load that URL.'],
    ]);
  });

  it('hands loaded sides over in order and reports true when both loaded', async () => {
    const accept = vi.fn();
    const url = new URL('https://a.test/?original=a&modified=b');
    const ok = await loadFromAddress({
      url,
      load: async (a) => a.toUpperCase(),
      accept,
      showError: vi.fn(),
    });
    expect(ok).toBe(true);
    expect(accept.mock.calls).toEqual([
      ['original', 'A'],
      ['modified', 'B'],
    ]);
    const only = await loadFromAddress({
      url: new URL('https://a.test/?modified=b'),
      load: async (a) => a,
      accept: vi.fn(),
    });
    expect(only).toBe(false);
  });

  it("decodes text as UTF-8 and passes .docx files to the text tool's reader", async () => {
    const fetch = vi.fn(
      async (url: string) =>
        new Response(new TextEncoder().encode(url.endsWith('docx') ? 'PK' : 'Grüße')),
    );
    const readDocx = vi.fn(async () => 'document text');
    const load = textLoader(readDocx, { fetch: fetch as never, online: () => true });
    expect(await load('h.test/a.txt')).toEqual({ text: 'Grüße', name: 'a.txt' });
    expect(await load('h.test/Letter.DOCX')).toEqual({
      text: 'document text',
      name: 'Letter.DOCX',
    });
  });
});
