import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { collectFigures } from './collect-figures';
import { extractText } from './extract-text';
import { openTestPdf } from './test-pdf';

const sample = (name: string) =>
  new Uint8Array(
    readFileSync(
      fileURLToPath(new URL(`../../../resources/static/samples/${name}`, import.meta.url)),
    ),
  );

describe('the sample agreement', () => {
  it.each([
    ['agreement_v1.pdf', 'twelve', '4,800', '6. Confidentiality'],
    ['agreement_v2.pdf', 'eighteen', '5,760', '7. Confidentiality'],
  ])(
    '%s reads as three pages with its reference mark, figures and clauses',
    async (name, term, figure, clause) => {
      const pdf = await openTestPdf(sample(name));
      const text = await extractText(pdf);
      const figures = await collectFigures(pdf);
      await pdf.destroy();
      expect(text.sizes).toHaveLength(3);
      const lines = text.text.split('\n');
      expect(lines).toContain('The Supplier will provide the Services described in Schedule A 1');
      const mark = text.tokens.findIndex((t) => t.text === 'A' && t.page === 1) + 1;
      expect(text.tokens[mark]).toMatchObject({ text: '1', sup: true });
      expect(lines.some((l) => l.includes(`runs for ${term} months.`))).toBe(true);
      expect(lines.some((l) => l.includes(figure))).toBe(true);
      expect(lines).toContain(clause);
      expect(lines.filter((l) => /^Page \d of 3$/.test(l))).toHaveLength(3);
      // The logo, once per page.
      expect(figures.map((f) => f.page)).toEqual([1, 2, 3]);
    },
  );
});
