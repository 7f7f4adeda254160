import { describe, expect, it } from 'vitest';
import { describeFont } from './font-description';

describe('font description', () => {
  it.each([
    ['ABCDEF+TimesNewRomanPS-BoldMT', {}, { family: 'Times New Roman', bold: true, italic: false }],
    ['Arial-ItalicMT', {}, { family: 'Arial', bold: false, italic: true }],
    ['CMBX10', {}, { family: 'CMBX10', bold: true, italic: false }],
    ['CMTI12', {}, { family: 'CMTI12', bold: false, italic: true }],
    ['Helvetica', { bold: true }, { family: 'Helvetica', bold: true, italic: false }],
    ['Source_Sans,Semibold', {}, { family: 'Source Sans', bold: true, italic: false }],
    ['Bold', {}, { family: 'Bold', bold: true, italic: false }],
    ['g_d0_f1', {}, { family: 'g d0 f1', bold: false, italic: false }],
  ])('%s', (name, flags, expected) => {
    expect(describeFont(name, flags)).toEqual(expected);
  });
});
