// Generates the table benchmark inputs (fixed seed): an original table of
// ROWS x 20 columns and a modified copy with ~1% changed cells, 0.5% inserted
// and 0.5% deleted rows, a block of 200 rows moved and one column renamed.
// Usage: node gen.mjs ROWS OUT.json
import { writeFileSync } from 'node:fs';

const rows = Number(process.argv[2] ?? 50000);
const out = process.argv[3] ?? `table-${rows}.json`;

let seed = 0x2f6b1d3 ^ rows;
function rand() {
  // xorshift32
  seed ^= seed << 13;
  seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5;
  seed >>>= 0;
  return seed / 0x100000000;
}
const pick = (xs) => xs[Math.floor(rand() * xs.length)];
const cities = Array.from({ length: 60 }, (_, i) => `City ${i}`);
const words = [
  'alpha',
  'beta',
  'gamma',
  'delta',
  'omega',
  'sigma',
  'kappa',
  'theta',
  'zeta',
  'eta',
];
const header = [
  'id',
  'name',
  'email',
  'city',
  'country',
  'amount',
  'qty',
  'active',
  'joined',
  'score',
  'code',
  'note',
  'tier',
  'phone',
  'ref',
  'weight',
  'ratio',
  'tag',
  'owner',
  'status',
];
let nextId = 1;
function makeRow() {
  const id = nextId++;
  return [
    id,
    `${pick(words)} ${pick(words)} ${id % 997}`,
    `user${id}@example.com`,
    pick(cities),
    pick(['FR', 'DE', 'US', 'JP', 'BR', 'IN']),
    Math.round(rand() * 1e6) / 100,
    Math.floor(rand() * 500),
    rand() < 0.5,
    `20${10 + Math.floor(rand() * 15)}-0${1 + Math.floor(rand() * 9)}-1${Math.floor(rand() * 9)}`,
    Math.round(rand() * 1000) / 10,
    `C-${Math.floor(rand() * 1e6).toString(36)}`,
    rand() < 0.3 ? '' : `${pick(words)} note`,
    pick(['gold', 'silver', 'bronze']),
    `+33 ${Math.floor(rand() * 1e9)}`,
    `R${Math.floor(rand() * 1e8)}`,
    Math.round(rand() * 10000) / 100,
    rand(),
    pick(words),
    pick(['ann', 'bob', 'cy', 'di', 'ed']),
    pick(['open', 'closed', 'pending']),
  ];
}

const original = [header];
for (let i = 0; i < rows; i++) original.push(makeRow());

const modified = [header.map((h) => (h === 'score' ? 'rating' : h))];
const body = [];
for (let i = 1; i < original.length; i++) {
  const r = rand();
  if (r < 0.005) continue; // deleted
  const row = original[i].slice();
  for (let c = 1; c < row.length; c++) {
    if (rand() < 0.01) row[c] = typeof row[c] === 'number' ? row[c] + 1 : `${row[c]}*`;
  }
  body.push(row);
  if (rand() < 0.005) body.push(makeRow()); // inserted
}
// Move a block of 200 rows from a quarter of the way down to three quarters.
const from = Math.floor(body.length / 4);
const block = body.splice(from, 200);
body.splice(Math.floor((body.length * 3) / 4), 0, ...block);
for (const row of body) modified.push(row);

writeFileSync(
  out,
  JSON.stringify({
    type: 'diff',
    original,
    modified,
    flags: {
      always_show_order: true,
      never_show_order: false,
      always_show_header: true,
      ignore_case: false,
      ignore_whitespace: false,
      show_unchanged: false,
      show_unchanged_columns: false,
    },
  }),
);
console.log(`${out}: ${original.length} x ${header.length} original, ${modified.length} modified`);
