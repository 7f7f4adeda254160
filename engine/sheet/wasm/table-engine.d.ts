// Types of the generated app/wasm/table-engine.js (copied there by engine/wasm/build.sh).

export interface TableEngineInstance {
  /** A request record as JSON text in; the reply record as JSON text out. */
  request(json: string): string;
  delete(): void;
}

export interface TableEngineModule {
  TableEngine: new () => TableEngineInstance;
  /** The HTML diff table with its schema row labelled. */
  labelSchemaRow(html: string): string;
  /** Status-bar counts ({removed, added, changes, reordered}) from a summary as JSON text. */
  statusCounts(summaryJson: string): string;
}

export default function createTableEngine(
  options?: Record<string, unknown>,
): Promise<TableEngineModule>;
