/** Pictures as "data:" addresses for shared comparisons. */

export const UNREADABLE_SHARE = 'This comparison was saved in a format this tool cannot open.';
export const ENCODE_FAILED = 'Could not encode the file for saving.';

export async function blobToDataText(blob: Blob): Promise<string> {
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  }
  return `data:${blob.type || 'application/octet-stream'};base64,${btoa(binary)}`;
}

/** A stored "data:" address back into a file; throws the share error for anything else. */
export function fileFromDataText(text: unknown, name: string, defaultType: string): File {
  if (typeof text !== 'string' || !text.startsWith('data:') || !text.includes(',')) {
    throw new Error(UNREADABLE_SHARE);
  }
  const comma = text.indexOf(',');
  const head = text.slice(5, comma);
  const body = text.slice(comma + 1);
  const parts = head.split(';');
  const type = parts[0] || defaultType;
  let bytes: Uint8Array;
  try {
    if (parts.includes('base64')) {
      const binary = atob(body);
      bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    } else bytes = new TextEncoder().encode(decodeURIComponent(body));
  } catch {
    throw new Error(UNREADABLE_SHARE);
  }
  return new File([bytes as BlobPart], name, { type });
}
