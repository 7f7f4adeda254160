import { describe, expect, it } from 'vitest';
import { OPS } from './ops';

describe('drawing instruction codes', () => {
  it('match the installed renderer', async () => {
    const pdfjs = await import('pdfjs-dist/legacy/build/pdf.mjs');
    for (const [name, code] of Object.entries(OPS)) {
      expect([name, (pdfjs.OPS as Record<string, number>)[name]]).toEqual([name, code]);
    }
  });
});
