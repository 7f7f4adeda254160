import { describe, expect, it } from 'vitest';
import { decryptPackage, WrongPasswordError } from './agile-decrypt';
import { readCompoundFile, readStream } from './compound-file';
import { buildCompoundFile } from './test-support/cfb-writer';
import { fixture } from './test-support/fixtures';
import { zipEntryText } from './test-support/zip-entry';

describe('agile decryption', () => {
  it.each([
    // Three 4096-byte segments, SHA-512, AES-256.
    ['agile-sha512.docx', 'Juxtra-2026', 'word/document.xml', 'Paragraph 120: the quick brown fox'],
    // SHA-1 with AES-128: hashes longer than the key and the IV are cut.
    ['agile-sha1.xlsx', 'open sesame', 'xl/workbook.xml', '<sheet name="Budget"'],
  ])('%s opens with its password', async (name, password, part, text) => {
    const zip = await decryptPackage(fixture(name), password);
    expect([...zip.subarray(0, 2)]).toEqual([0x50, 0x4b]);
    expect(zipEntryText(zip, part)).toContain(text);
  });

  it('a wrong password fails the verifier', async () => {
    await expect(decryptPackage(fixture('agile-sha1.xlsx'), 'open Sesame')).rejects.toThrow(
      WrongPasswordError,
    );
  });

  it('standard encryption is refused as unsupported, not as a wrong password', async () => {
    const error = await decryptPackage(fixture('standard-aes128.docx'), 'Juxtra-2026').catch(
      (e: unknown) => e,
    );
    expect(error).toBeInstanceOf(Error);
    expect(error).not.toBeInstanceOf(WrongPasswordError);
    expect((error as Error).message).toMatch(/standard encryption/);
  });

  const original = readCompoundFile(fixture('agile-sha1.xlsx'));
  const info = readStream(original, 'EncryptionInfo')!;
  const encryptedPackage = readStream(original, 'EncryptedPackage')!;
  const xml = new TextDecoder().decode(info.subarray(8));
  const withXml = (edit: (xml: string) => string, version = [4, 0, 4, 0]) => {
    const body = new TextEncoder().encode(edit(xml));
    const out = new Uint8Array(8 + body.length);
    out.set([...version, 0x40, 0, 0, 0]);
    out.set(body, 8);
    return out;
  };
  const container = (streams: Record<string, Uint8Array>) =>
    buildCompoundFile(Object.entries(streams).map(([name, data]) => ({ name, data }))).bytes;

  it.each([
    ['no EncryptedPackage stream', container({ EncryptionInfo: info })],
    ['no EncryptionInfo stream', container({ EncryptedPackage: encryptedPackage })],
    [
      'extensible encryption',
      container({
        EncryptionInfo: withXml((x) => x, [3, 0, 3, 0]),
        EncryptedPackage: encryptedPackage,
      }),
    ],
    [
      'another cipher',
      container({
        EncryptionInfo: withXml((x) => x.replaceAll('"AES"', '"DES"')),
        EncryptedPackage: encryptedPackage,
      }),
    ],
    [
      'another chaining',
      container({
        EncryptionInfo: withXml((x) => x.replaceAll('ChainingModeCBC', 'ChainingModeCFB')),
        EncryptedPackage: encryptedPackage,
      }),
    ],
    [
      'another hash',
      container({
        EncryptionInfo: withXml((x) => x.replaceAll('"SHA1"', '"MD5"')),
        EncryptedPackage: encryptedPackage,
      }),
    ],
    [
      'unreadable XML',
      container({
        EncryptionInfo: withXml(() => 'not xml at all'),
        EncryptedPackage: encryptedPackage,
      }),
    ],
    [
      'no password key encryptor',
      container({
        EncryptionInfo: withXml((x) =>
          x.replace(/(<keyEncryptor uri="[^"]*)password"/, '$1certificate"'),
        ),
        EncryptedPackage: encryptedPackage,
      }),
    ],
    [
      'package shorter than its stated size',
      container({
        EncryptionInfo: info,
        EncryptedPackage: encryptedPackage.subarray(0, encryptedPackage.length - 64),
      }),
    ],
    ['not a compound file', new TextEncoder().encode('PK\u0003\u0004 not encrypted')],
  ])('%s fails with a plain Error', async (_, bytes) => {
    const error = await decryptPackage(bytes, 'open sesame').catch((e: unknown) => e);
    expect(error).toBeInstanceOf(Error);
    expect(error).not.toBeInstanceOf(WrongPasswordError);
  });
});
