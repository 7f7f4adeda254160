// Two texts of 50,000 lines for the text tool benchmark (fixed seed): source-like lines, about
// 1 % of them edited (replaced, inserted or deleted), and a further 0.2 % that differ only in
// letter case, quote and dash style or a time of day, so that the tuning options have work
// to do and their counts differ from the plain ones.
// Usage: node bench/text/generate.mjs OUT_DIR [LINES]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [outDir = 'bench/results/text', linesArg = '50000'] = process.argv.slice(2);
const LINES = Number(linesArg);

function mulberry32(seed) {
  return () => {
    seed |= 0;
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const random = mulberry32(20261213);
const pick = (list) => list[Math.floor(random() * list.length)];
const int = (n) => Math.floor(random() * n);

const WORDS = [
  'value',
  'count',
  'index',
  'total',
  'name',
  'result',
  'buffer',
  'item',
  'node',
  'state',
  'offset',
  'limit',
];
const CALLS = ['compute', 'render', 'update', 'parse', 'format', 'load', 'store', 'merge', 'split'];

function line(i) {
  const indent = '  '.repeat(int(4));
  switch (int(10)) {
    case 0:
      return '';
    case 1:
      return `${indent}}`;
    case 2:
      return `${indent}// ${pick(WORDS)} ${pick(CALLS)}s the ${pick(WORDS)} of entry ${i}`;
    case 3:
      return `${indent}if (${pick(WORDS)}_${i} > ${int(1000)}) {`;
    case 4:
      return `${indent}log("Step ${i} started at ${int(24)}:${String(int(60)).padStart(2, '0')}");`;
    default:
      return `${indent}const ${pick(WORDS)}_${i} = ${pick(CALLS)}(${pick(WORDS)}, ${int(10000)}, "${pick(WORDS)}");`;
  }
}

function edit(text) {
  // A small real edit: a number or a word changes.
  return (
    text.replace(/\d+/, (d) => String(Number(d) + 1 + int(50))) +
    (random() < 0.3 ? ' // changed' : '')
  );
}

function cosmetic(text, i) {
  switch (i % 3) {
    case 0:
      return `Log("STEP ${i} STARTED") // Review`;
    case 1:
      return `\u201CQuoted\u201D text \u2013 entry ${i}`;
    default:
      return `Meeting at ${int(12) + 1}:${String(int(60)).padStart(2, '0')} for entry ${i}`;
  }
}

function cosmeticTwin(i) {
  switch (i % 3) {
    case 0:
      return `log("step ${i} started") // review`;
    case 1:
      return `"Quoted" text - entry ${i}`;
    default:
      return `Meeting at ${int(12) + 1}:${String(int(60)).padStart(2, '0')} for entry ${i}`;
  }
}

const original = [];
const modified = [];
let edits = 0;
let cosmetics = 0;
for (let i = 0; i < LINES; i++) {
  const text = line(i);
  const roll = random();
  if (roll < 0.006) {
    original.push(text);
    const changed = edit(text);
    modified.push(changed === text ? `${text} // changed` : changed);
    edits++;
  } else if (roll < 0.008) {
    original.push(text);
    modified.push(text, `${text.trim() ? text : '  '}// inserted ${i}`);
    edits++;
  } else if (roll < 0.01) {
    original.push(`  remove_me_${i}();`);
    modified.push(text);
    original.push(text);
    edits++;
  } else if (roll < 0.012) {
    original.push(cosmetic(text, i));
    modified.push(cosmeticTwin(i));
    cosmetics++;
  } else {
    original.push(text);
    modified.push(text);
  }
}

mkdirSync(outDir, { recursive: true });
writeFileSync(join(outDir, 'original.txt'), original.join('\n') + '\n');
writeFileSync(join(outDir, 'modified.txt'), modified.join('\n') + '\n');
console.log(
  `${original.length} / ${modified.length} lines, ${edits} edits, ${cosmetics} case/quote/time-only changes → ${outDir}`,
);
