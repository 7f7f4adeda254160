/**
 * The CSV worker's answer: the file's layout, with the file's bytes instead of its text. Typed arrays and bytes are transferred, not
 * copied; the page decodes the bytes again, which costs it less than receiving a copy
 * of the text.
 */
import { csvEncoding, csvLayout, decodeCsv, type CsvEncoding } from './csv';
import { layoutBuffers, type CsvLayout } from './csv-layout';
import { packLayoutRows, type PackedTable } from '../table-pack';

export type CsvReply =
  | {
      id: number;
      ok: true;
      /** The layout without its text (see csvTextOfReply). */
      layout: CsvLayout;
      bytes: Uint8Array;
      encoding: CsvEncoding;
      /** The table as a comparison sends it, packed here so that the page need not. */
      packed: PackedTable;
    }
  | { id: number; ok: false; error: string };

/** A CSV file's bytes, or the file itself (then read where the job runs: no copy on the page). */
export type CsvSource = Uint8Array | Blob;

export async function bytesOf(source: CsvSource): Promise<Uint8Array> {
  return source instanceof Uint8Array ? source : new Uint8Array(await source.arrayBuffer());
}

export function csvReply(
  id: number,
  bytes: Uint8Array,
): { message: CsvReply; transfer: ArrayBuffer[] } {
  try {
    const { encoding, text } = csvEncoding(bytes);
    const layout = csvLayout(text ?? decodeCsv(bytes, encoding));
    const packed = packLayoutRows(layout, 0, layout.rows);
    return {
      message: { id, ok: true, layout: { ...layout, text: '' }, bytes, encoding, packed },
      transfer: [
        ...layoutBuffers(layout),
        bytes.buffer as ArrayBuffer,
        packed.rowCells.buffer as ArrayBuffer,
        packed.codes.buffer as ArrayBuffer,
        packed.text.buffer as ArrayBuffer,
      ],
    };
  } catch (error) {
    const text = error instanceof Error ? error.message : String(error);
    return { message: { id, ok: false, error: text }, transfer: [] };
  }
}

/** The text a reply's layout points into: its bytes decoded as the worker did, trimmed. */
export function csvTextOfReply(reply: { bytes: Uint8Array; encoding: CsvEncoding }): string {
  return decodeCsv(reply.bytes, reply.encoding).trim();
}

/** As csvReply, reading the file first; a file that cannot be read is a failed reply. */
export async function csvReplyOf(
  id: number,
  source: CsvSource,
): Promise<{ message: CsvReply; transfer: ArrayBuffer[] }> {
  let bytes: Uint8Array;
  try {
    bytes = await bytesOf(source);
  } catch (error) {
    const text = error instanceof Error ? error.message : String(error);
    return { message: { id, ok: false, error: text }, transfer: [] };
  }
  return csvReply(id, bytes);
}
