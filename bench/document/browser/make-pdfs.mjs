// Two long text PDFs for the document tool benchmark: 200 A4 pages of about 500 words each,
// the second with 1 % of the words changed and one page inserted. Seeded, so every run compares
// the same pair.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PDFDocument, StandardFonts } from 'pdf-lib';

const WORDS = (
  'agreement party supplier customer service payment invoice term notice period clause ' +
  'delivery schedule price amount month year law court dispute liability insurance ' +
  'confidential information data protection security audit report change request order ' +
  'acceptance warranty defect remedy termination renewal assignment subcontractor fee'
).split(' ');

function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

const LINES_PER_PAGE = 50;
const WORDS_PER_LINE = 10;

/** Pages of lines of words. */
function pagesOf(count, next) {
  return Array.from({ length: count }, () =>
    Array.from({ length: LINES_PER_PAGE }, () =>
      Array.from({ length: WORDS_PER_LINE }, () => WORDS[Math.floor(next() * WORDS.length)]),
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
