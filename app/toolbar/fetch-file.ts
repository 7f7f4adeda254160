/** Downloading a file from an address typed or passed in the page address. */

export type FetchReason =
  | 'invalid_url'
  | 'network_offline'
  | 'cors_error'
  | 'download_error'
  | 'empty_file'
  | `http_error_${number}`;

export class FetchFileError extends Error {
  constructor(
    readonly reason: FetchReason,
    message: string,
  ) {
    super(message);
    this.name = 'FetchFileError';
  }
}

export interface FetchedFile {
  bytes: Uint8Array;
  name: string;
  /** Media type without parameters; empty when the server named none. */
  type: string;
}

export interface FetchFileDeps {
  fetch?: typeof fetch;
  online?: () => boolean;
}

/** Trims, adds "https://" when no http(s) scheme is given, and parses; null when invalid. */
export function parseFileUrl(raw: string): URL | null {
  const text = raw.trim();
  if (!text) return null;
  const withScheme = /^https?:\/\//i.test(text) ? text : `https://${text}`;
  try {
    const url = new URL(withScheme);
    return url.hostname ? url : null;
  } catch {
    return null;
  }
}

function unquote(value: string): string {
  const v = value.trim();
  if (v.length >= 2 && v.startsWith('"') && v.endsWith('"')) {
    return v.slice(1, -1).replace(/\\(.)/g, '$1');
  }
  return v;
}

function decode(value: string): string {
  try {
    return decodeURIComponent(value);
  } catch {
    return value;
  }
}

/** The file name of a content-disposition header (filename* preferred), if any. */
export function dispositionFileName(header: string | null | undefined): string | undefined {
  if (!header) return undefined;
  let plain: string | undefined;
  let extended: string | undefined;
  for (const part of header.split(/;(?=(?:[^"]*"[^"]*")*[^"]*$)/)) {
    const eq = part.indexOf('=');
    if (eq < 0) continue;
    const name = part.slice(0, eq).trim().toLowerCase();
    const value = part.slice(eq + 1);
    if (name === 'filename*') {
      const raw = unquote(value)
        .replace(/^utf-8''/i, '')
        .replace(/^[\w-]*'[\w-]*'/, '');
      extended = decode(raw);
    } else if (name === 'filename') {
      plain = unquote(value);
    }
  }
  const name = (extended || plain || '').replace(/^.*[\\/]/, '').trim();
  return name || undefined;
}

/** The last non-empty path segment, decoded; undefined when there is none. */
export function urlFileName(url: URL): string | undefined {
  const segments = url.pathname.split('/').filter(Boolean);
  const last = segments[segments.length - 1];
  return last ? decode(last) : undefined;
}

export const mediaType = (header: string | null | undefined): string =>
  (header ?? '').split(';')[0].trim().toLowerCase();

function isCorsTypeError(error: unknown): boolean {
  return error instanceof TypeError && /fetch/i.test(error.message);
}

export async function fetchFile(raw: string, deps: FetchFileDeps = {}): Promise<FetchedFile> {
  const url = parseFileUrl(raw);
  if (!url) throw new FetchFileError('invalid_url', 'That URL doesn’t look valid.');
  const online = deps.online ?? (() => globalThis.navigator?.onLine !== false);
  if (!online()) throw new FetchFileError('network_offline', 'You appear to be offline.');
  const doFetch = deps.fetch ?? globalThis.fetch;
  let response: Response;
  try {
    response = await doFetch(url.href, { mode: 'cors' });
  } catch (error) {
    if (isCorsTypeError(error)) {
      throw new FetchFileError(
        'cors_error',
        'That file’s server doesn’t allow cross-origin downloads.',
      );
    }
    throw new FetchFileError('download_error', 'Could not download that file.');
  }
  if (!response.ok) {
    throw new FetchFileError(
      `http_error_${response.status}`,
      `Server responded with ${response.status}.`,
    );
  }
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await response.arrayBuffer());
  } catch {
    throw new FetchFileError('download_error', 'Could not download that file.');
  }
  if (bytes.byteLength === 0) throw new FetchFileError('empty_file', 'That file is empty.');
  const name =
    dispositionFileName(response.headers.get('content-disposition')) ??
    urlFileName(url) ??
    'downloaded-file';
  return { bytes, name, type: mediaType(response.headers.get('content-type')) };
}
