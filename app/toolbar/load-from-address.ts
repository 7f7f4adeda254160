/** Loading the two sides from the page address's "original" and "modified" parameters. */
import { toasts } from '../shell/toast.svelte';
import type { Side } from './comment';
import { fetchFile, type FetchedFile, type FetchFileDeps } from './fetch-file';

export const SIDE_LABELS: Record<Side, string> = { original: 'Original', modified: 'Modified' };
export const LOAD_FAILED = 'Could not load that URL.';

export interface AddressLoad<T> {
  /** Fetches one address: text for the text tool, bytes and a name for the others. */
  load: (url: string) => Promise<T>;
  /** Hands a loaded side to the tool. */
  accept: (side: Side, result: T) => void;
  url?: URL;
  showError?: (message: string) => void;
}

/** True when both sides were loaded (the tool then compares at once). */
export async function loadFromAddress<T>(options: AddressLoad<T>): Promise<boolean> {
  const url = options.url ?? new URL(location.href);
  const showError = options.showError ?? ((message: string) => toasts.show(message, 'error'));
  const sides = (['original', 'modified'] as const)
    .map((side) => ({ side, address: url.searchParams.get(side) }))
    .filter((s): s is { side: Side; address: string } => s.address !== null);
  if (sides.length === 0) return false;
  const results = await Promise.allSettled(sides.map((s) => options.load(s.address)));
  let loaded = 0;
  results.forEach((result, i) => {
    const side = sides[i].side;
    if (result.status === 'fulfilled') {
      options.accept(side, result.value);
      loaded++;
    } else {
      const reason = result.reason as { message?: unknown } | undefined;
      const message =
        typeof reason?.message === 'string' && reason.message ? reason.message : LOAD_FAILED;
      showError(`${SIDE_LABELS[side]}: ${message}`);
    }
  });
  return loaded === 2;
}

/** The binary tools' loader: bytes, file name and content type. */
export const bytesLoader =
  (deps: FetchFileDeps = {}) =>
  (url: string): Promise<FetchedFile> =>
    fetchFile(url, deps);

/** Turns a ".docx" file into its raw text; the text tool supplies it. */
export type DocxTextReader = (file: FetchedFile) => Promise<string>;

/** The text tool's loader: UTF-8 text, or the raw text of a ".docx" through the tool's reader. */
export const textLoader =
  (readDocx?: DocxTextReader, deps: FetchFileDeps = {}) =>
  async (url: string): Promise<{ text: string; name: string }> => {
    const file = await fetchFile(url, deps);
    if (/\.docx$/i.test(file.name) && readDocx) {
      return { text: await readDocx(file), name: file.name };
    }
    return { text: new TextDecoder('utf-8').decode(file.bytes), name: file.name };
  };
