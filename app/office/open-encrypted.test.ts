import { describe, expect, it, vi } from 'vitest';
import {
  isEncryptedPackage,
  SHEET_PACKAGE_EXTENSIONS,
  TEXT_PACKAGE_EXTENSIONS,
} from './encrypted-package';
import { openEncryptedPackage, passwordProtectedMessage } from './open-encrypted';
import { fixture } from './test-support/fixtures';
import { zipEntryText } from './test-support/zip-entry';

/** Answers the given passwords in turn (null = Cancel) and records each request. */
function answers(...replies: (string | null)[]) {
  return vi.fn(async (_name: string, _retry: boolean) => replies.shift() ?? null);
}

describe('password loop', () => {
  it('asks again after a wrong password, with the retry flag, then opens', async () => {
    const ask = answers('wrong', 'open sesame');
    const result = await openEncryptedPackage('Budget.xlsx', fixture('agile-sha1.xlsx'), ask);
    expect(ask.mock.calls).toEqual([
      ['Budget.xlsx', false],
      ['Budget.xlsx', true],
    ]);
    expect(result.kind).toBe('opened');
    if (result.kind === 'opened') {
      expect(zipEntryText(result.bytes, 'xl/workbook.xml')).toContain('Budget');
    }
  });

  it.each([
    ['cancel at once', [null], 1],
    ['cancel after a wrong password', ['wrong', null], 2],
  ])('%s ends as cancelled', async (_, replies, asked) => {
    const ask = answers(...replies);
    const result = await openEncryptedPackage('a.xlsx', fixture('agile-sha1.xlsx'), ask);
    expect(result).toEqual({ kind: 'cancelled' });
    expect(ask).toHaveBeenCalledTimes(asked);
  });

  it('standard encryption fails after the password is entered, without asking again', async () => {
    const ask = answers('Juxtra-2026');
    const result = await openEncryptedPackage('Offer.docx', fixture('standard-aes128.docx'), ask);
    expect(result.kind).toBe('failed');
    expect(ask).toHaveBeenCalledTimes(1);
    expect(passwordProtectedMessage('Offer.docx')).toBe(
      'Offer.docx is password-protected. Open it, remove the password, save a copy and add that instead.',
    );
  });
});

describe('encrypted package recognition', () => {
  const encrypted = fixture('agile-sha512.docx');
  const zip = fixture('agile-sha512.docx').fill(0).fill(0x50, 0, 1).fill(0x4b, 1, 2);
  it.each([
    ['an encrypted .docx', 'a.docx', encrypted, undefined, true],
    ['an upper-case extension', 'REPORT.DOCX', encrypted, undefined, true],
    ['a plain ZIP .xlsx', 'a.xlsx', zip, undefined, false],
    ['an encrypted .docx renamed to .txt', 'a.txt', encrypted, undefined, false],
    ['a name that only contains the extension', 'a.docx.bak', encrypted, undefined, false],
    ['three bytes only', 'a.docx', encrypted.subarray(0, 3), undefined, false],
    ['a .docx for the sheet tool', 'a.docx', encrypted, SHEET_PACKAGE_EXTENSIONS, false],
    ['a .xltx for the sheet tool', 'a.xltx', encrypted, SHEET_PACKAGE_EXTENSIONS, true],
    ['a .xlsx for the text tool', 'a.xlsx', encrypted, TEXT_PACKAGE_EXTENSIONS, false],
    ['a .ppsx for the document tool', 'a.ppsx', encrypted, undefined, true],
  ])('%s', (_, name, bytes, extensions, expected) => {
    expect(isEncryptedPackage(name, bytes, extensions)).toBe(expected);
  });
});
