/** Where documents come from besides dropped files: bytes, samples, history entries, shared links. */
import type { ComparisonRecord, NewComparison } from '$lib/store/comparison-record';
import type { ExpiryCode, ShareContent, SharedComparison } from '$lib/toolbar';

export const SAMPLE_PATHS = ['/samples/agreement_v1.pdf', '/samples/agreement_v2.pdf'] as const;
export const SAMPLES_FAILED = 'Could not load the sample documents.';
export const NO_HISTORY_DOCUMENTS = 'That history entry has no documents stored.';
export const LOAD_BOTH_FIRST = 'Load both PDFs first.';

export function fileFromBytes(_bytes: Uint8Array, _name: string, _contentType?: string): File {
  throw new Error('not yet');
}

export async function fetchSamples(_fetcher: typeof fetch = fetch): Promise<[File, File]> {
  throw new Error('not yet');
}

export function historyFiles(_record: ComparisonRecord): [File, File] {
  throw new Error('not yet');
}

export function historyRecordOf(
  _original: File,
  _modified: File,
  _changeCount: number,
  _id: string | undefined,
): NewComparison<'pdf'> {
  throw new Error('not yet');
}

export function sharedFiles(_shared: SharedComparison): [File, File] {
  throw new Error('not yet');
}

export async function shareContentOf(
  _original: File | null,
  _modified: File | null,
  _expires: ExpiryCode,
  _pathname: string,
  _title?: string,
): Promise<ShareContent> {
  throw new Error('not yet');
}
