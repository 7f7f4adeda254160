import { readFileSync } from 'node:fs';
import { describe, expect, it, vi } from 'vitest';
import { WrongPasswordError } from '../../office/agile-decrypt';
import { errorText, readFileText } from './read-file';
import { makeZip } from './test-zip';

const encrypted = new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 1, 2, 3]);
const docxXml =
  '<w:document xmlns:w="x"><w:body><w:p><w:r><w:t>secret</w:t></w:r></w:p></w:body></w:document>';

describe('readFileText', () => {
  const ask = vi.fn(async () => 'pw');

  it('decodes UTF-8, drops a byte-order mark and replaces invalid bytes', async () => {
    const bytes = new Uint8Array([0xef, 0xbb, 0xbf, 0x61, 0xff, 0x62]);
    expect(await readFileText('a.txt', bytes, { ask })).toBe('a\uFFFDb');
  });

  it('reads a password-protected .docx after asking until the password fits', async () => {
    const zip = await makeZip([{ name: 'word/document.xml', text: docxXml, deflate: true }]);
    const asks: boolean[] = [];
    const decrypt = vi.fn(async (_b: Uint8Array, password: string) => {
      if (password !== 'right') throw new WrongPasswordError();
      return zip;
    });
    const answers = ['wrong', 'right'];
    const text = await readFileText('Report.DOCX', encrypted, {
      ask: async (_name, retry) => (asks.push(retry), answers.shift() ?? null),
      decrypt,
    });
    expect(text).toBe('secret\n\n');
    expect(asks).toEqual([false, true]);
  });

  it('gives null when the password prompt is cancelled', async () => {
    const decrypt = vi.fn();
    const text = await readFileText('a.docx', encrypted, { ask: async () => null, decrypt });
    expect(text).toBeNull();
    expect(decrypt).not.toHaveBeenCalled();
  });

  it('names the file when decryption fails for another reason', async () => {
    const decrypt = async () => {
      throw new Error('bad cipher');
    };
    await expect(readFileText('q.docx', encrypted, { ask, decrypt })).rejects.toThrow(
      'q.docx is password-protected. Open it, remove the password, save a copy and add that instead.',
    );
  });

  it('falls back to the generic message for errors without one', () => {
    expect(errorText(new Error(''))).toBe('Could not read that file.');
    expect(errorText('x')).toBe('Could not read that file.');
    expect(errorText(new Error('Damaged ZIP entry.'))).toBe('Damaged ZIP entry.');
  });
});

describe('password-protected .docx fixtures', () => {
  const fixture = (name: string) =>
    new Uint8Array(readFileSync(new URL(`../../office/fixtures/${name}`, import.meta.url)));

  it('decrypts an agile package and reads its paragraphs', async () => {
    const tries: string[] = [];
    const text = await readFileText('agile-sha512.docx', fixture('agile-sha512.docx'), {
      ask: async (_name, retry) => {
        tries.push(retry ? 'again' : 'first');
        return retry ? 'Juxtra-2026' : 'wrong';
      },
    });
    expect(tries).toEqual(['first', 'again']);
    const paragraphs = text!.split('\n\n').filter(Boolean);
    expect(paragraphs).toHaveLength(120);
    expect(paragraphs[0]).toBe('Paragraph 1: the quick brown fox jumps over the lazy dog.');
  });

  it('names a standard-encrypted package, which cannot be decrypted here, as password-protected', async () => {
    const reading = readFileText('standard-aes128.docx', fixture('standard-aes128.docx'), {
      ask: async () => 'Juxtra-2026',
    });
    await expect(reading).rejects.toThrow(/^standard-aes128\.docx is password-protected\./);
  });
});
