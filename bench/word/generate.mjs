// Writes the benchmark inputs: two token sequences per size, the second an
// edited copy of the first (~1% of positions replaced, deleted or preceded by
// an insertion), over a Zipf-like vocabulary. Fixed seed: same files every run.
// Usage: node bench/word/generate.mjs OUT_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const VOCABULARY = 50000;
const ZIPF_EXPONENT = 1.07;
const EDIT_RATE = 0.01;
export const SIZES = { '200k': 200000, '2m': 2000000 };

function mulberry32(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function zipfSampler(random) {
  const cumulative = new Float64Array(VOCABULARY);
  let sum = 0;
  for (let r = 0; r < VOCABULARY; r++) cumulative[r] = sum += 1 / Math.pow(r + 1, ZIPF_EXPONENT);
  return () => {
    const u = random() * sum;
    let lo = 0;
    let hi = VOCABULARY - 1;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (cumulative[mid] < u) lo = mid + 1;
      else hi = mid;
    }
    return `w${lo}`;
  };
}

export function generate(size, seed) {
  const random = mulberry32(seed);
  const word = zipfSampler(random);
  const a = Array.from({ length: size }, word);
  const b = [];
  let edits = 0;
  for (const token of a) {
    if (random() >= EDIT_RATE) {
      b.push(token);
      continue;
    }
    edits++;
    const op = random();
    if (op < 0.4)
      b.push(word()); // replace
    else if (op < 0.7)
      continue; // delete
    else b.push(word(), token); // insert before
  }
  return { a, b, edits };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const out = process.argv[2] ?? 'bench/results/word';
  mkdirSync(out, { recursive: true });
  for (const [name, size] of Object.entries(SIZES)) {
    const { a, b, edits } = generate(size, 20261213);
    writeFileSync(join(out, `input-${name}.json`), JSON.stringify({ a, b }));
    const distinct = new Set([...a, ...b]).size;
    console.log(
      `input-${name}.json: ${a.length} / ${b.length} tokens, ${edits} edits, ${distinct} distinct keys`,
    );
  }
}
