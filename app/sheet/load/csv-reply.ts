/** The CSV worker's answer: the file's layout, its offsets transferred rather than copied. */
import { csvLayoutOfBytes } from './csv';
import { layoutBuffers, type CsvLayout } from './csv-layout';

export type CsvReply =
  { id: number; ok: true; layout: CsvLayout } | { id: number; ok: false; error: string };

export function csvReply(
  id: number,
  bytes: Uint8Array,
): { message: CsvReply; transfer: ArrayBuffer[] } {
  try {
    const layout = csvLayoutOfBytes(bytes);
    return { message: { id, ok: true, layout }, transfer: layoutBuffers(layout) };
  } catch (error) {
    const text = error instanceof Error ? error.message : String(error);
    return { message: { id, ok: false, error: text }, transfer: [] };
  }
}
