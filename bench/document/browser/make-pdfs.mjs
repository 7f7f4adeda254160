// Two long text PDFs for the document tool benchmark: 200 A4 pages of about 500 words each,
// the second with 1 % of the words changed and one page inserted. Seeded, so every run compares
// the same pair.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PDFDocument, StandardFonts } from 'pdf-lib';

function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

const SYLLABLES = 'ka lo mi ne ru sa te vo pi da ge hu ri zo be fa'.split(' ');

/** A vocabulary of made-up words, so that the texts have rare words as real ones do. */
const VOCABULARY = Array.from({ length: 20000 }, (_, i) => {
  let word = '';
  for (let n = i + 16; n > 0; n = Math.floor(n / 16)) word += SYLLABLES[n % 16];
  return word;
});

/** Common words often, rare ones seldom (roughly Zipf-like). */
const pick = (next) => VOCABULARY[Math.floor(VOCABULARY.length * next() ** 3)];

const LINES_PER_PAGE = 50;
const WORDS_PER_LINE = 10;

/** Pages of lines of words. */
function pagesOf(count, next) {
  return Array.from({ length: count }, () =>
    Array.from({ length: LINES_PER_PAGE }, () =>
      Array.from({ length: WORDS_PER_LINE }, () => pick(next)),
    ),
  );
}

async function write(pages, path) {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (const lines of pages) {
    const page = pdf.addPage([595, 842]);
    lines.forEach((words, i) =>
      page.drawText(words.join(' '), { x: 50, y: 790 - i * 15, size: 9, font }),
    );
  }
  writeFileSync(path, await pdf.save());
}

export async function makePdfs(folder) {
  mkdirSync(folder, { recursive: true });
  const next = random(20261213);
  const original = pagesOf(200, next);
  const modified = original.map((lines) => lines.map((words) => [...words]));
  let changed = 0;
  for (const lines of modified) {
    for (const words of lines) {
      for (let i = 0; i < words.length; i++) {
        if (next() < 0.01) {
          words[i] = `changed${Math.floor(next() * 1000)}`;
          changed++;
        }
      }
    }
  }
  modified.splice(120, 0, ...pagesOf(1, next));
  const paths = [join(folder, 'long_v1.pdf'), join(folder, 'long_v2.pdf')];
  await write(original, paths[0]);
  await write(modified, paths[1]);
  return { paths, words: 200 * LINES_PER_PAGE * WORDS_PER_LINE, changed };
}
