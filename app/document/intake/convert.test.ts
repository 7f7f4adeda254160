import { describe, expect, it, vi } from 'vitest';
import { NoLocalConverterError } from '$lib/bridge';
import { convertToPdf, type ConvertDeps } from './convert';
import { LoadCancelled, LoadError } from './types';

const docx = (size = 10) =>
  new File([new Uint8Array(size)], 'contract.docx', {
    type: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  });
const PDF_BYTES = new TextEncoder().encode('%PDF-1.7 converted');

function service(reply: () => Promise<Response>) {
  const requests: { url: string; init: RequestInit }[] = [];
  const fetch = vi.fn(async (url: string | URL | Request, init?: RequestInit) => {
    requests.push({ url: String(url), init: init ?? {} });
    return reply();
  }) as unknown as typeof globalThis.fetch;
  return { fetch, requests };
}

const online = (fetch: typeof globalThis.fetch): ConvertDeps => ({
  desktop: () => false,
  fetch,
  serviceUrl: () => 'https://api.example/v1/convert',
});

describe('conversion through the service', () => {
  it('posts the file as the form field "document" and names the PDF after it', async () => {
    const { fetch, requests } = service(async () => new Response(PDF_BYTES));
    const pdf = await convertToPdf(docx(), online(fetch));
    expect([pdf.name, pdf.type]).toEqual(['contract.pdf', 'application/pdf']);
    expect(new Uint8Array(await pdf.arrayBuffer())).toEqual(PDF_BYTES);
    const [{ url, init }] = requests;
    expect([url, init.method]).toEqual(['https://api.example/v1/convert', 'POST']);
    const sent = (init.body as FormData).get('document') as File;
    expect([sent.name, sent.size]).toEqual(['contract.docx', 10]);
  });

  it.each([
    [
      'an unreachable service',
      () => Promise.reject(new TypeError('Failed to fetch')),
      'contract.docx could not be converted — the conversion service is unreachable.',
    ],
    [
      'an error with a message',
      async () =>
        Response.json(
          { success: false, message: 'The conversion service is busy. Try again in a minute.' },
          { status: 503 },
        ),
      'The conversion service is busy. Try again in a minute.',
    ],
    [
      'an error without a body',
      async () => new Response('oops', { status: 500 }),
      'contract.docx could not be converted to PDF.',
    ],
    [
      'an empty answer',
      async () => new Response(new Uint8Array()),
      'contract.docx converted to an empty PDF.',
    ],
  ])('reports %s', async (_label, reply, text) => {
    const { fetch } = service(reply);
    const error = await convertToPdf(docx(), online(fetch)).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(LoadError);
    expect((error as Error).message).toBe(text);
  });

  it.each([
    [26214400, null],
    [26214401, 'contract.docx is 25.0 MB — the limit for converting a document is 25 MB.'],
    [31457280, 'contract.docx is 30.0 MB — the limit for converting a document is 25 MB.'],
  ])('a file of %i bytes is checked against the limit before sending: %s', async (size, text) => {
    const { fetch } = service(async () => new Response(PDF_BYTES));
    const result = await convertToPdf(docx(size), online(fetch)).then(
      () => null,
      (e: Error) => e.message,
    );
    expect(result).toBe(text);
    expect(fetch).toHaveBeenCalledTimes(text ? 0 : 1);
  });
});

describe('conversion on this computer', () => {
  const desktop = (
    convertLocally: ConvertDeps['convertLocally'],
    consent: boolean,
    fetch = service(async () => new Response(PDF_BYTES)).fetch,
  ) => ({
    desktop: () => true,
    convertLocally,
    askConsent: vi.fn(async () => consent),
    fetch,
    serviceUrl: () => 'https://api.example/v1/convert',
  });

  it('uses the host’s PDF without asking anything', async () => {
    const deps = desktop(async () => PDF_BYTES, false);
    const pdf = await convertToPdf(docx(), deps);
    expect(pdf.name).toBe('contract.pdf');
    expect(deps.askConsent).not.toHaveBeenCalled();
    expect(deps.fetch).not.toHaveBeenCalled();
  });

  it('reports the host’s error text', async () => {
    const deps = desktop(async () => {
      throw new Error('LibreOffice stopped after 90 seconds.');
    }, true);
    await expect(convertToPdf(docx(), deps)).rejects.toThrow(
      'contract.docx could not be converted to PDF on this computer. LibreOffice stopped after 90 seconds.',
    );
    expect(deps.fetch).not.toHaveBeenCalled();
  });

  it.each([
    [false, 'cancelled'],
    [true, 'contract.pdf'],
  ])(
    'without a converter, asks consent (answer %s) before the service',
    async (answer, outcome) => {
      const deps = desktop(async () => {
        throw new NoLocalConverterError('no-converter');
      }, answer);
      const result = await convertToPdf(docx(), deps).then(
        (f) => f.name,
        (e: unknown) => (e instanceof LoadCancelled ? 'cancelled' : String(e)),
      );
      expect(result).toBe(outcome);
      expect(deps.askConsent).toHaveBeenCalledWith('contract.docx');
      expect(deps.fetch).toHaveBeenCalledTimes(answer ? 1 : 0);
    },
  );
});
