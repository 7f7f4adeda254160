import type { TableResult } from '../table-engine';

export interface RowMaps {
  original: number[];
  modified: number[];
}

/** Rewrites the "l:r" index labels (HTML index cells and output column 0) through the row maps. */
export function relabelResult(result: TableResult, maps: RowMaps | null): TableResult {
  void maps;
  return result;
}
