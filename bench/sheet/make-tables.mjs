// Two tables of 100,000 rows × 20 columns with about 1 % of the rows changed (edited cells,
// deleted and inserted rows), written as CSV and as .xlsx. Fixed seed.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';

const ROWS = 100_000;
const COLUMNS = 20;

function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WORDS = ['alpha', 'bravo', 'delta', 'echo', 'kilo', 'lima', 'oscar', 'sierra', 'tango'];

function tables() {
  const next = random(20261213);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const header = ['id', ...Array.from({ length: COLUMNS - 1 }, (_, i) => `col_${i + 1}`)];
  const cell = (c) =>
    c % 3 === 0
      ? (next() * 10000).toFixed(2)
      : c % 3 === 1
        ? pick(WORDS)
        : String(Math.floor(next() * 1e6));
  const rows = Array.from({ length: ROWS }, (_, r) => [
    String(r + 1),
    ...Array.from({ length: COLUMNS - 1 }, (_, c) => cell(c)),
  ]);
  const modified = [];
  let changed = 0;
  for (const row of rows) {
    const roll = next();
    if (roll < 0.002) {
      changed++;
      continue; // deleted
    }
    if (roll < 0.008) {
      changed++;
      const copy = row.slice();
      copy[1 + Math.floor(next() * (COLUMNS - 1))] = 'changed';
      modified.push(copy);
    } else modified.push(row);
    if (next() < 0.002) {
      changed++;
      modified.push([
        `new-${modified.length}`,
        ...Array.from({ length: COLUMNS - 1 }, (_, c) => cell(c)),
      ]);
    }
  }
  return { original: [header, ...rows], modified: [header, ...modified], changed };
}

const csvText = (table) => table.map((row) => row.join(',')).join('\r\n') + '\r\n';

async function xlsx(table, path) {
  const book = new ExcelJS.stream.xlsx.WorkbookWriter({ filename: path });
  const sheet = book.addWorksheet('Data');
  for (const row of table) sheet.addRow(row).commit();
  await book.commit();
}

export async function makeTables(folder) {
  mkdirSync(folder, { recursive: true });
  const { original, modified, changed } = tables();
  const files = {
    csv: [join(folder, 'table_a.csv'), join(folder, 'table_b.csv')],
    xlsx: [join(folder, 'table_a.xlsx'), join(folder, 'table_b.xlsx')],
  };
  writeFileSync(files.csv[0], csvText(original));
  writeFileSync(files.csv[1], csvText(modified));
  await xlsx(original, files.xlsx[0]);
  await xlsx(modified, files.xlsx[1]);
  console.log(`tables written: ${ROWS} rows × ${COLUMNS} columns, ${changed} rows changed`);
  return files;
}
