/**
 * The "diff" request as UTF-8 JSON bytes, made a few thousand rows at a time with
 * a pause between, so that large tables never hold up the page; the parts are
 * handed to the worker without copying.
 */
import type { DisplayFlags, TableData } from '../table-engine';

const encoder = new TextEncoder();

/** UTF-8 bytes of a text; straight into a buffer of its length when it is ASCII. */
function utf8(text: string): Uint8Array {
  const buffer = new Uint8Array(text.length);
  const { read, written } = encoder.encodeInto(text, buffer);
  return read === text.length && written === text.length ? buffer : encoder.encode(text);
}

const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** The same text as JSON.stringify({type: 'diff', original, modified, flags}), in parts. */
export async function encodeDiffRequest(
  original: TableData,
  modified: TableData,
  flags: DisplayFlags,
  rowsPerPart = 4000,
): Promise<Uint8Array[]> {
  const parts: Uint8Array[] = [];
  const table = async (rows: TableData) => {
    for (let at = 0; at < rows.length; at += rowsPerPart) {
      if (at > 0) parts.push(encoder.encode(','));
      // The rows without the brackets around them.
      parts.push(utf8(JSON.stringify(rows.slice(at, at + rowsPerPart))).subarray(1, -1));
      if (at + rowsPerPart < rows.length) await pause();
    }
  };
  parts.push(encoder.encode('{"type":"diff","original":['));
  await table(original);
  parts.push(encoder.encode('],"modified":['));
  await pause();
  await table(modified);
  parts.push(encoder.encode(`],"flags":${JSON.stringify(flags)}}`));
  return parts;
}
