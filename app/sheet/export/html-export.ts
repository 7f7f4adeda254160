import type { TableResult } from '../table-engine';
import type { ExportFile } from './formats';

export interface HtmlExportContext {
  /** The page address, linked in the footer line when known. */
  address?: string;
  /** When the file is made (defaults to now). */
  date?: Date;
}

/** "comparison.html": a standalone page with the result table and fixed styles. */
export function exportHtml(result: TableResult, context: HtmlExportContext = {}): ExportFile {
  void result;
  void context;
  throw new Error('not ready');
}
