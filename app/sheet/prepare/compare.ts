/** Compare and Re-render: prepared tables go to the table engine's worker. */
import type {
  DisplayFlags,
  TableData,
  TableReply,
  TableRequest,
  SUPERSEDED,
} from '../table-engine';
import type { PrepareOptions } from './prepare';
import type { RowMaps } from './row-labels';

/** The display options of the options menu. */
export interface DisplayOptions {
  showHeaders: boolean;
  ignoreCase: boolean;
  ignoreWhitespace: boolean;
  showUnchanged: boolean;
}

/** The worker's flag record for the display options. */
export function displayFlags(options: DisplayOptions): DisplayFlags {
  return {
    always_show_order: true,
    never_show_order: false,
    always_show_header: options.showHeaders,
    ignore_case: options.ignoreCase,
    ignore_whitespace: options.ignoreWhitespace,
    show_unchanged: options.showUnchanged,
    show_unchanged_columns: options.showUnchanged,
  };
}

export interface DiffRequestBuild {
  request: TableRequest;
  rowMaps: RowMaps | null;
}

/** Prepares both tables and builds the "diff" request with the row maps to relabel its reply. */
export function buildDiffRequest(
  original: TableData,
  modified: TableData,
  flags: DisplayFlags,
  options: PrepareOptions,
): DiffRequestBuild {
  void original;
  void modified;
  void flags;
  void options;
  throw new Error('not ready');
}

/** Anything that answers table requests (the table engine's TableDiffClient). */
export interface TableRequester {
  request(request: TableRequest): Promise<TableReply | typeof SUPERSEDED>;
}

/**
 * Keeps the row maps of the last Compare so that Re-render labels rows the same way.
 * Replies are relabelled; errors and SUPERSEDED pass through unchanged.
 */
export class SheetComparer {
  private rowMaps: RowMaps | null = null;

  constructor(private readonly client: TableRequester) {}

  async compare(
    original: TableData,
    modified: TableData,
    flags: DisplayFlags,
    options: PrepareOptions,
  ): Promise<TableReply | typeof SUPERSEDED> {
    void this.client;
    void original;
    void modified;
    void flags;
    void options;
    throw new Error('not ready');
  }

  async render(flags: DisplayFlags): Promise<TableReply | typeof SUPERSEDED> {
    void flags;
    throw new Error('not ready');
  }
}
