/** Where documents come from besides dropped files: bytes, samples, history entries, shared links. */
import type { ComparisonRecord, NewComparison } from '$lib/store/comparison-record';
import type { ExpiryCode, ShareContent, SharedComparison } from '$lib/toolbar';
import { bytesFromDataText, bytesToDataText } from './data-text';
import { hasOfficeExtension } from './file-kinds';
import type { LoadedDocument } from './types';

export const SAMPLE_PATHS = ['/samples/agreement_v1.pdf', '/samples/agreement_v2.pdf'] as const;
export const SAMPLES_FAILED = 'Could not load the sample documents.';
export const NO_HISTORY_DOCUMENTS = 'That history entry has no documents stored.';
export const LOAD_BOTH_FIRST = 'Load both PDFs first.';

const PDF = 'application/pdf';

/**
 * Bytes as a file. Without a content type a PDF or office name keeps the type empty (the name
 * decides); any other name is taken for a PDF.
 */
export function fileFromBytes(bytes: Uint8Array, name: string, contentType?: string): File {
  const named = name.toLowerCase().endsWith('.pdf') || hasOfficeExtension(name);
  const type = contentType || (named ? '' : PDF);
  return new File([bytes as BlobPart], name, { type });
}

const lastSegment = (path: string): string => path.slice(path.lastIndexOf('/') + 1);

/** Both sample files, original first. */
export async function fetchSamples(fetcher: typeof fetch = fetch): Promise<[File, File]> {
  try {
    const [a, b] = await Promise.all(
      SAMPLE_PATHS.map(async (path) => {
        const reply = await fetcher(path);
        if (!reply.ok) throw new Error(String(reply.status));
        return new File([await reply.arrayBuffer()], lastSegment(path), { type: PDF });
      }),
    );
    return [a, b];
  } catch {
    throw new Error(SAMPLES_FAILED);
  }
}

/** The two PDFs of a history entry. */
export function historyFiles(record: ComparisonRecord): [File, File] {
  if (record.type !== 'pdf') throw new Error(NO_HISTORY_DOCUMENTS);
  const { original, modified } = record.data ?? {};
  if (!(original instanceof Blob) || !(modified instanceof Blob)) {
    throw new Error(NO_HISTORY_DOCUMENTS);
  }
  return [
    new File([original], record.originalFileName || 'original.pdf', { type: PDF }),
    new File([modified], record.modifiedFileName || 'modified.pdf', { type: PDF }),
  ];
}

/** The history entry of a comparison; `id` updates an earlier entry of the same pair. */
export function historyRecordOf(
  original: LoadedDocument,
  modified: LoadedDocument,
  changeCount: number,
  id: string | undefined,
): NewComparison<'pdf'> {
  const a = original.file.name;
  const b = modified.file.name;
  return {
    ...(id ? { id } : {}),
    title: `${a} ↔ ${b}`,
    originalFileName: a,
    modifiedFileName: b,
    data: {
      original: new Blob([original.bytes as BlobPart], { type: PDF }),
      modified: new Blob([modified.bytes as BlobPart], { type: PDF }),
      changeCount,
    },
  };
}

/** The two PDFs of a shared comparison. */
export function sharedFiles(shared: SharedComparison): [File, File] {
  const name = (value: unknown, fallback: string) =>
    typeof value === 'string' && value ? value : fallback;
  return [
    new File(
      [bytesFromDataText(shared.original) as BlobPart],
      name(shared.originalFilename, 'original.pdf'),
      {
        type: PDF,
      },
    ),
    new File(
      [bytesFromDataText(shared.modified) as BlobPart],
      name(shared.modifiedFilename, 'modified.pdf'),
      {
        type: PDF,
      },
    ),
  ];
}

/** What the share dialog sends for the two loaded documents. */
export function shareContentOf(
  original: LoadedDocument | null,
  modified: LoadedDocument | null,
  expires: ExpiryCode,
  pathname: string,
  title?: string,
): ShareContent {
  if (!original || !modified) throw new Error(LOAD_BOTH_FIRST);
  return {
    language: 'pdf',
    original: bytesToDataText(original.bytes, PDF),
    modified: bytesToDataText(modified.bytes, PDF),
    expires,
    pathname,
    ...(title ? { title } : {}),
    originalFilename: original.file.name,
    modifiedFilename: modified.file.name,
  };
}
