import { readFileSync } from 'node:fs';
import { describe, expect, test } from 'vitest';
import {
  isTableError,
  loadTableEngine,
  statusCounts,
  TableSession,
  type TableData,
} from '../table-engine';
import { readSideFile, type SheetTool } from './side-file';
import { workbookHasFormulas } from './workbook';

const sample = (name: string) =>
  new Uint8Array(
    readFileSync(new URL(`../../../resources/static/samples/${name}`, import.meta.url)),
  );

async function load(tool: SheetTool, name: string, compareFormulas = false) {
  const read = await readSideFile(tool, name, sample(name), {
    compareFormulas,
    askPassword: async () => null,
  });
  if (read.kind !== 'loaded') throw new Error(`${name}: ${read.kind}`);
  return read;
}

async function counts(original: TableData, modified: TableData) {
  const session = new TableSession(await loadTableEngine());
  const reply = session.answer({
    type: 'diff',
    original,
    modified,
    flags: { always_show_header: true },
  });
  if (isTableError(reply)) throw new Error(reply.d);
  return { ...statusCounts(reply.summary), summary: reply.summary };
}

describe('samples', () => {
  test('the CSV pair shows changed, added, removed and moved rows', async () => {
    const [a, b] = [await load('csv', 'customers_v1.csv'), await load('csv', 'customers_v2.csv')];
    expect(a.table[0]).toEqual(['id', 'name', 'email', 'city', 'country', 'signed_up', 'plan']);
    expect(b.table.some((row) => row[3] === 'Portland, OR')).toBe(true);
    const c = await counts(a.table, b.table);
    expect(c.summary).toMatchObject({
      row_updates: 3,
      row_deletes: 1,
      row_inserts: 2,
      row_reorders: 1,
    });
  });

  test('the workbook pair: typed cells, dates as text, formulas, two sheets', async () => {
    const a = await load('excel', 'inventory_v1.xlsx');
    const b = await load('excel', 'inventory_v2.xlsx');
    expect(a.workbook?.sheetNames).toEqual(['Stock', 'Suppliers']);
    expect(a.table[1]).toEqual(['A-100', 'Desk lamp', 'Lighting', 24, 18.5, 444, '2024-03-01']);
    expect(workbookHasFormulas(a.workbook!)).toBe(true);
    expect((await load('excel', 'inventory_v1.xlsx', true)).table[1][5]).toBe('=D2*E2');
    const c = await counts(a.table, b.table);
    expect(c.summary).toMatchObject({ row_updates: 3, row_deletes: 1, row_inserts: 1 });
  });
});
