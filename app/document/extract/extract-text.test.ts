import { PDFDocument, StandardFonts } from 'pdf-lib';
import { afterEach, describe, expect, it } from 'vitest';
import type { PDFDocumentProxy } from 'pdfjs-dist';
import { extractText } from './extract-text';
import { openTestPdf } from './test-pdf';

interface Run {
  text: string;
  x: number;
  /** Baseline, from the page top. */
  y: number;
  size: number;
  bold?: boolean;
}

const A4 = { width: 595.28, height: 841.89 };
const open: PDFDocumentProxy[] = [];

/** One page; every run is its own text item. */
async function pdfWith(runs: Run[][]): Promise<PDFDocumentProxy> {
  const doc = await PDFDocument.create();
  const regular = await doc.embedFont(StandardFonts.Helvetica);
  const bold = await doc.embedFont(StandardFonts.HelveticaBold);
  for (const pageRuns of runs) {
    const page = doc.addPage([A4.width, A4.height]);
    for (const run of pageRuns) {
      page.drawText(run.text, {
        x: run.x,
        y: A4.height - run.y,
        size: run.size,
        font: run.bold ? bold : regular,
      });
    }
  }
  const pdf = await openTestPdf(await doc.save());
  open.push(pdf);
  return pdf;
}

/** x just after a run of Helvetica text. */
async function endOf(text: string, x: number, size: number): Promise<number> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  return x + font.widthOfTextAtSize(text, size);
}

afterEach(async () => {
  for (const pdf of open.splice(0)) await pdf.destroy();
});

describe('word extraction', () => {
  it.each([
    ['no gap', 0, ['Example']],
    ['a gap of 0.1 × height', 1.2, ['Example']],
    ['a gap of 0.3 × height', 3.6, ['Ex', 'ample']],
  ])('two items with %s between them', async (_label, gap, words) => {
    const right = await endOf('Ex', 72, 12);
    const pdf = await pdfWith([
      [
        { text: 'Ex', x: 72, y: 100, size: 12 },
        { text: 'ample', x: right + gap, y: 100, size: 12 },
      ],
    ]);
    const text = await extractText(pdf);
    expect(text.tokens.map((t) => t.text)).toEqual(words);
  });

  it('splits a superscript inside an item into its own word', async () => {
    const pdf = await pdfWith([[{ text: 'H²O is water', x: 72, y: 100, size: 12 }]]);
    const { tokens } = await extractText(pdf);
    expect(tokens.map((t) => [t.text, t.sup ?? false])).toEqual([
      ['H', false],
      ['2', true],
      ['O', false],
      ['is', false],
      ['water', false],
    ]);
  });

  it('flags a raised small item as a superscript reference mark', async () => {
    const after = await endOf('Clause', 72, 12);
    const pdf = await pdfWith([
      [
        { text: 'Clause', x: 72, y: 100, size: 12 },
        { text: '1', x: after, y: 96, size: 7 },
        { text: 'applies', x: after + 8, y: 100, size: 12 },
      ],
    ]);
    const { tokens, text } = await extractText(pdf);
    expect(tokens.map((t) => [t.text, t.sup ?? false])).toEqual([
      ['Clause', false],
      ['1', true],
      ['applies', false],
    ]);
    expect(text).toBe('Clause 1 applies');
  });

  it('joins items into a line while their baselines are within half the taller height', async () => {
    // Items drawn right to left and slightly off the baseline still read as one line.
    const pdf = await pdfWith([
      [
        { text: 'third', x: 300, y: 104, size: 12 },
        { text: 'first', x: 72, y: 100, size: 12 },
        { text: 'second', x: 180, y: 105.9, size: 12 },
        { text: 'next', x: 72, y: 106.5, size: 12 },
      ],
    ]);
    const { text } = await extractText(pdf);
    expect(text).toBe('first second third\nnext');
  });

  it('gives boxes in page fractions from the top-left corner', async () => {
    const pdf = await pdfWith([[{ text: 'minimum', x: 100, y: 200, size: 10 }]]);
    const { tokens, sizes } = await extractText(pdf);
    expect(sizes).toEqual([{ width: A4.width, height: A4.height }]);
    const right = await endOf('minimum', 100, 10);
    const [t] = tokens;
    expect(t.page).toBe(1);
    expect(t.x).toBeCloseTo(100 / A4.width, 5);
    expect(t.y).toBeCloseTo((200 - 8.6) / A4.height, 5);
    expect(t.w).toBeCloseTo((right - 100) / A4.width, 3);
    expect(t.h).toBeCloseTo(11 / A4.height, 5);
  });

  it('numbers pages, drops blank lines and puts words in NFKC form', async () => {
    const pdf = await pdfWith([
      [{ text: 'one', x: 72, y: 100, size: 12 }],
      [
        { text: '   ', x: 72, y: 100, size: 12 },
        { text: 'Brand™ two', x: 72, y: 140, size: 12 },
      ],
    ]);
    const { tokens, text, source } = await extractText(pdf);
    expect(tokens.map((t) => [t.page, t.text])).toEqual([
      [1, 'one'],
      [2, 'BrandTM'],
      [2, 'two'],
    ]);
    expect(text).toBe('one\nBrand™ two');
    expect(source).toBe('native');
  });

  it('builds a style table with the rich flag', async () => {
    const after = await endOf('plain ', 72, 12);
    const pdf = await pdfWith([
      [
        { text: 'plain', x: 72, y: 100, size: 12 },
        { text: 'strong', x: after, y: 100, size: 12, bold: true },
        { text: 'small', x: 72, y: 130, size: 9 },
      ],
    ]);
    const { tokens, styles } = await extractText(pdf, { rich: true });
    expect(styles).toBeDefined();
    const styleOf = (i: number) => styles?.[tokens[i].s as number];
    expect(styleOf(0)).toEqual({
      font: 'Helvetica',
      bold: false,
      italic: false,
      size: 12,
      color: '#000000',
    });
    expect(styleOf(1)).toMatchObject({ font: 'Helvetica', bold: true, size: 12 });
    expect(styleOf(2)).toMatchObject({ bold: false, size: 9 });
  });
});
