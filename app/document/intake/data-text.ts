/** PDFs as "data:" addresses for shared comparisons, and back. */

export const UNREADABLE_SHARE = 'This comparison was saved in a format this tool cannot open.';

export function bytesToDataText(bytes: Uint8Array, type: string): string {
  let binary = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  }
  return `data:${type};base64,${btoa(binary)}`;
}

/** A stored "data:" address as bytes; throws the share error for anything else. */
export function bytesFromDataText(text: unknown): Uint8Array {
  if (typeof text !== 'string' || !text.startsWith('data:')) throw new Error(UNREADABLE_SHARE);
  const comma = text.indexOf(',');
  if (comma < 0) throw new Error(UNREADABLE_SHARE);
  const head = text.slice(5, comma).split(';');
  const body = text.slice(comma + 1);
  try {
    if (head.includes('base64')) return Uint8Array.from(atob(body), (c) => c.charCodeAt(0));
    return new TextEncoder().encode(decodeURIComponent(body));
  } catch {
    throw new Error(UNREADABLE_SHARE);
  }
}
