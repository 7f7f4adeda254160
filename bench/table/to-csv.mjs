// Writes the two tables of a benchmark request as CSV files (RFC 4180 quoting).
// Usage: node to-csv.mjs REQUEST.json ORIGINAL.csv MODIFIED.csv
import { readFileSync, writeFileSync } from 'node:fs';

const [file, a, b] = process.argv.slice(2);
const request = JSON.parse(readFileSync(file, 'utf8'));
const cell = (v) => {
  const s = v == null ? '' : String(v);
  return /[",\n\r]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
};
const csv = (table) => table.map((row) => row.map(cell).join(',')).join('\n') + '\n';
writeFileSync(a, csv(request.original));
writeFileSync(b, csv(request.modified));
