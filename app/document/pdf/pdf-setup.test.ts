import { describe, expect, it } from 'vitest';
import { pdfjsAssetFiles } from './assets-plugin.js';
import { documentParams } from './pdfjs';
import { addStreamIteration } from './stream-iterator';

describe('pdf.js resources', () => {
  it('are published exactly where the documents look for them', () => {
    const published = new Set(pdfjsAssetFiles().map(([path]) => `/pdfjs/${path}`));
    const params = documentParams(new Uint8Array(), 'app://localhost/de/pdf/?original=x');
    const wanted = [
      [params.cMapUrl, 'UniJIS-UCS2-H.bcmap'],
      [params.standardFontDataUrl, 'LiberationSans-Regular.ttf'],
      [params.standardFontDataUrl, 'FoxitSerif.pfb'],
      [params.wasmUrl, 'openjpeg.wasm'],
      [params.wasmUrl, 'qcms_bg.wasm'],
      [params.iccUrl, 'CGATS001Compat-v2-micro.icc'],
    ];
    for (const [folder, file] of wanted) {
      const url = new URL(file, folder);
      expect([url.host, published.has(url.pathname)]).toEqual(['localhost', true]);
    }
    expect(params).toMatchObject({
      isEvalSupported: false,
      cMapPacked: true,
      fontExtraProperties: true,
    });
  });
});

describe('stream iteration', () => {
  /** A stream-like class with readers only, as some WebKit builds have. */
  function readerOnly(values: number[]) {
    const log: string[] = [];
    class Stream {
      getReader() {
        let i = 0;
        return {
          read: async () =>
            i < values.length
              ? { done: false, value: values[i++] }
              : { done: true, value: undefined },
          cancel: async () => void log.push('cancel'),
          releaseLock: () => log.push('release'),
        };
      }
    }
    addStreamIteration(Stream.prototype as unknown as ReadableStream<unknown>);
    return { stream: new Stream() as unknown as AsyncIterable<number>, log };
  }

  it('reads every value, then releases the reader', async () => {
    const { stream, log } = readerOnly([1, 2, 3]);
    const seen: number[] = [];
    for await (const v of stream) seen.push(v);
    expect([seen, log]).toEqual([[1, 2, 3], ['release']]);
  });

  it('cancels the stream when the loop stops early', async () => {
    const { stream, log } = readerOnly([1, 2, 3]);
    for await (const v of stream) if (v === 2) break;
    expect(log).toEqual(['cancel', 'release']);
  });

  it('leaves a stream that already iterates alone', () => {
    const own = async function* () {};
    const proto = { [Symbol.asyncIterator]: own } as unknown as ReadableStream<unknown>;
    addStreamIteration(proto);
    expect((proto as unknown as Record<symbol, unknown>)[Symbol.asyncIterator]).toBe(own);
  });
});
