/** Plain helpers on tables: the starter table, content test, cell text, JSON decoding. */
import type { TableCell, TableData } from '../table-engine';
import { tableFacts } from './filling-table';

/** 40 rows of 12 empty text cells, for a side with nothing loaded. */
export function starterTable(): TableData {
  return Array.from({ length: 40 }, () => Array.from({ length: 12 }, () => ''));
}

/**
 * A cell as text, as the engine compares it: numbers in their shortest form,
 * booleans as true/false, missing cells and numbers that are not finite as empty.
 */
export function cellText(cell: TableCell | undefined): string {
  if (typeof cell === 'string') return cell;
  if (typeof cell === 'number') return Number.isFinite(cell) ? String(cell) : '';
  if (typeof cell === 'boolean') return cell ? 'true' : 'false';
  return '';
}

/** True when at least one cell, as trimmed text, is not empty. */
export function tableHasContent(table: TableData): boolean {
  const facts = tableFacts(table);
  if (facts) return facts.hasContent;
  for (const row of table) for (const cell of row) if (cellText(cell).trim() !== '') return true;
  return false;
}

/** A JSON array of arrays; anything else (or text that does not parse) gives the starter table. */
export function decodeJsonTable(text: string): TableData {
  if (!text) return starterTable();
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return starterTable();
  }
  if (!Array.isArray(value) || !value.every((row) => Array.isArray(row))) return starterTable();
  return value as TableData;
}
