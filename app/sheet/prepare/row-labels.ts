import type { TableResult } from '../table-engine';

export interface RowMaps {
  original: number[];
  modified: number[];
}

const LABEL = /^(\d+|-):(\d+|-)$/;

function mapped(map: number[], part: string): string {
  if (part === '-') return part;
  const i = Number(part);
  return String(i < map.length ? map[i] : i);
}

/** Rewrites the "l:r" index labels (output column 0, which rows are drawn from) through the row maps. */
export function relabelResult(result: TableResult, maps: RowMaps | null): TableResult {
  if (!maps) return result;
  const output = result.output.map((row) => {
    const m = typeof row[0] === 'string' ? LABEL.exec(row[0]) : null;
    if (!m) return row;
    const copy = row.slice();
    copy[0] = `${mapped(maps.original, m[1])}:${mapped(maps.modified, m[2])}`;
    return copy;
  });
  return { ...result, output };
}
