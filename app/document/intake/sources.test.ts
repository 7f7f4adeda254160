import { describe, expect, it } from 'vitest';
import type { ComparisonRecord } from '$lib/store/comparison-record';
import type { SharedComparison } from '$lib/toolbar';
import {
  fetchSamples,
  fileFromBytes,
  historyFiles,
  historyRecordOf,
  LOAD_BOTH_FIRST,
  NO_HISTORY_DOCUMENTS,
  SAMPLES_FAILED,
  sharedFiles,
  shareContentOf,
} from './sources';
import type { LoadedDocument } from './types';

const bytes = (text: string) => new TextEncoder().encode(text);
const loaded = (name: string, text: string) =>
  ({ file: new File([bytes(text)], name), bytes: bytes(text) }) as unknown as LoadedDocument;

describe('document sources', () => {
  it.each([
    ['a.pdf', undefined, ''],
    ['a.DOCX', undefined, ''],
    ['download', undefined, 'application/pdf'],
    ['a.bin', 'application/msword', 'application/msword'],
  ])('bytes named %s with type %s become a file of type "%s"', (name, type, expected) => {
    expect(fileFromBytes(bytes('x'), name, type).type).toBe(expected);
  });

  it('fetches both samples as PDFs named after their paths', async () => {
    const asked: string[] = [];
    const fetcher = (async (path: string) => {
      asked.push(path);
      return new Response(bytes(path));
    }) as unknown as typeof fetch;
    const files = await fetchSamples(fetcher);
    expect(asked).toEqual(['/samples/agreement_v1.pdf', '/samples/agreement_v2.pdf']);
    expect(files.map((f) => [f.name, f.type])).toEqual([
      ['agreement_v1.pdf', 'application/pdf'],
      ['agreement_v2.pdf', 'application/pdf'],
    ]);
    const missing = (async () => new Response('', { status: 404 })) as unknown as typeof fetch;
    await expect(fetchSamples(missing)).rejects.toThrow(SAMPLES_FAILED);
  });

  it('stores a comparison in the history and restores its documents', async () => {
    const record = historyRecordOf(loaded('a.pdf', 'AAA'), loaded('b.pdf', 'BBBB'), 3, 'id-1');
    expect(record).toMatchObject({
      id: 'id-1',
      title: 'a.pdf ↔ b.pdf',
      originalFileName: 'a.pdf',
      modifiedFileName: 'b.pdf',
      data: { changeCount: 3 },
    });
    const [a, b] = historyFiles({ ...record, type: 'pdf', timestamp: 1 } as ComparisonRecord);
    expect([a.name, a.type, await a.text()]).toEqual(['a.pdf', 'application/pdf', 'AAA']);
    expect([b.name, await b.text()]).toEqual(['b.pdf', 'BBBB']);
    const broken = { ...record, type: 'pdf', data: {} } as unknown as ComparisonRecord;
    expect(() => historyFiles(broken)).toThrow(NO_HISTORY_DOCUMENTS);
  });

  it('shares both documents as data addresses and opens them again', async () => {
    expect(() => shareContentOf(loaded('a.pdf', 'x'), null, 'w', '/pdf/')).toThrow(LOAD_BOTH_FIRST);
    const content = shareContentOf(
      loaded('a.pdf', '%PDF-a'),
      loaded('b.pdf', '%PDF-b'),
      'w',
      '/pdf/',
      'Deal',
    );
    expect(content).toMatchObject({
      language: 'pdf',
      expires: 'w',
      pathname: '/pdf/',
      title: 'Deal',
      originalFilename: 'a.pdf',
      modifiedFilename: 'b.pdf',
    });
    expect(content.original.startsWith('data:application/pdf;base64,')).toBe(true);
    const [a, b] = sharedFiles({ ...content, slug: 's', annotations: [] } as SharedComparison);
    expect([a.name, await a.text(), b.name, await b.text()]).toEqual([
      'a.pdf',
      '%PDF-a',
      'b.pdf',
      '%PDF-b',
    ]);
    const unnamed = sharedFiles({
      original: content.original,
      modified: content.modified,
      slug: 's',
      annotations: [],
      pathname: '/pdf/',
    } as SharedComparison);
    expect(unnamed.map((f) => f.name)).toEqual(['original.pdf', 'modified.pdf']);
    expect(() =>
      sharedFiles({
        ...content,
        original: 'not data',
        slug: 's',
        annotations: [],
      } as SharedComparison),
    ).toThrow();
  });
});
