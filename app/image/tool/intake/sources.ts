/** Where pictures come from besides dropped files: samples, history entries, shared links. */
import type { ComparisonRecord, NewComparison } from '$lib/store/local-store';
import type { ExpiryCode, ShareContent, SharedComparison } from '$lib/toolbar';
import { blobToDataText, ENCODE_FAILED, fileFromDataText } from './data-text';

export const SAMPLE_PATHS = ['/samples/screenshot_v1.png', '/samples/screenshot_v2.png'] as const;
export const SAMPLES_FAILED = 'Could not load the sample images.';
export const NO_HISTORY_IMAGES = 'That history entry has no images stored.';
export const LOAD_BOTH_FIRST = 'Load both images first.';

export const lastSegment = (path: string): string => path.slice(path.lastIndexOf('/') + 1);

/** Both sample files, named after their paths. */
export async function fetchSamples(fetcher: typeof fetch = fetch): Promise<[File, File]> {
  try {
    const files = await Promise.all(
      SAMPLE_PATHS.map(async (path) => {
        const reply = await fetcher(path);
        if (!reply.ok) throw new Error(String(reply.status));
        const blob = await reply.blob();
        return new File([blob], lastSegment(path), { type: blob.type || 'image/png' });
      }),
    );
    return [files[0], files[1]];
  } catch {
    throw new Error(SAMPLES_FAILED);
  }
}

/** The two files of a history entry, or the "no images" error. */
export function historyFiles(record: ComparisonRecord): [File, File] {
  if (record.type !== 'image') throw new Error(NO_HISTORY_IMAGES);
  const { originalBlob, modifiedBlob } = record.data ?? {};
  if (!(originalBlob instanceof Blob) || !(modifiedBlob instanceof Blob)) {
    throw new Error(NO_HISTORY_IMAGES);
  }
  const file = (blob: Blob, name: string | undefined, fallback: string) =>
    new File([blob], name || fallback, { type: blob.type });
  return [
    file(originalBlob, record.originalFileName, 'original.png'),
    file(modifiedBlob, record.modifiedFileName, 'modified.png'),
  ];
}

export function historyRecordOf(
  original: { blob: Blob; name: string },
  modified: { blob: Blob; name: string },
  id: string | undefined,
): NewComparison<'image'> {
  return {
    ...(id ? { id } : {}),
    originalFileName: original.name,
    modifiedFileName: modified.name,
    data: { originalBlob: original.blob, modifiedBlob: modified.blob },
  };
}

/** The two files of a shared comparison. */
export function sharedFiles(shared: SharedComparison): [File, File] {
  const name = (value: unknown, fallback: string) =>
    typeof value === 'string' && value ? value : fallback;
  return [
    fileFromDataText(shared.original, name(shared.originalFilename, 'original.png'), 'image/png'),
    fileFromDataText(shared.modified, name(shared.modifiedFilename, 'modified.png'), 'image/png'),
  ];
}

export async function shareContentOf(
  original: { blob?: Blob; name: string } | null,
  modified: { blob?: Blob; name: string } | null,
  expires: ExpiryCode,
  pathname: string,
  title: string,
): Promise<ShareContent> {
  if (!original?.blob || !modified?.blob) throw new Error(LOAD_BOTH_FIRST);
  let texts: string[];
  try {
    texts = await Promise.all([blobToDataText(original.blob), blobToDataText(modified.blob)]);
  } catch {
    throw new Error(ENCODE_FAILED);
  }
  return {
    language: 'img',
    original: texts[0],
    modified: texts[1],
    expires,
    pathname,
    ...(title ? { title } : {}),
    originalFilename: original.name,
    modifiedFilename: modified.name,
  };
}
