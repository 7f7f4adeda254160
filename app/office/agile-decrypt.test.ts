import { describe, expect, it } from 'vitest';
import { decryptPackage, WrongPasswordError } from './agile-decrypt';
import { fixture } from './test-support/fixtures';
import { zipEntryText } from './test-support/zip-entry';

describe('agile decryption', () => {
  it.each([
    ['agile-sha512.docx', 'Juxtra-2026', 'word/document.xml', 'Paragraph 120: the quick brown fox'],
    ['agile-sha1.xlsx', 'open sesame', 'xl/workbook.xml', '<sheet name="Budget"'],
  ])('%s opens with its password', async (name, password, part, text) => {
    const zip = await decryptPackage(fixture(name), password);
    expect([...zip.subarray(0, 2)]).toEqual([0x50, 0x4b]);
    expect(zipEntryText(zip, part)).toContain(text);
  });
});
