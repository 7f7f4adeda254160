import { describe, expect, it } from 'vitest';
import { refusalFor } from './share-tool';

describe('which tool may open a shared comparison', () => {
  it.each([
    ['pdf', 'csv', 'That link is a PDF comparison — open it on the PDF tool.'],
    ['javascript', 'image', 'That link is a Text comparison — open it on the Text tool.'],
    ['csv', 'text', 'That link is a CSV comparison — open it on the CSV tool.'],
    ['xlsx', 'csv', 'That link is a Excel comparison — open it on the Excel tool.'],
    ['img', 'image', null],
    ['xlsx', 'excel', null],
    ['markdown', 'text', null],
    [undefined, 'pdf', null],
    [undefined, 'text', null],
    ['constructor', 'text', null],
  ] as const)('language %s on the %s tool', (language, tool, refusal) => {
    expect(refusalFor(language, tool)).toBe(refusal);
  });
});
