import { Window } from 'happy-dom';
import { describe, expect, it } from 'vitest';
import { readCompoundFile, readStream } from './compound-file';
import {
  readAttributesWithDom,
  readAttributesWithText,
  readEncryptionInfo,
  type XmlAttributeReader,
} from './encryption-info';
import { fixture } from './test-support/fixtures';

const info = readStream(readCompoundFile(fixture('agile-sha512.docx')), 'EncryptionInfo')!;
const xml = new TextDecoder().decode(info.subarray(8));
const domParser = new new Window().DOMParser();
const readers: [string, XmlAttributeReader][] = [
  ['XML parser', (text) => readAttributesWithDom(text, domParser as unknown as DOMParser)],
  ['text reader', readAttributesWithText],
];

// A certificate key encryptor listed first, other prefixes, single quotes and an entity.
const certificateFirst = xml
  .replace(
    '<keyEncryptors>',
    '<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/certificate">' +
      '<c:encryptedKey xmlns:c="urn:c" spinCount="1" saltValue="AAAA"/></keyEncryptor>',
  )
  .replace(/p:encryptedKey/g, 'pw:encryptedKey')
  .replace('xmlns:p=', 'xmlns:pw=')
  .replace('spinCount="100000"', "spinCount='100000' note='a &amp; b'");

describe.each(readers)('EncryptionInfo read with the %s', (_, reader) => {
  it.each([
    ['as written', xml],
    ['with a certificate encryptor first', certificateFirst],
  ])('finds the password key encryptor %s', (__, text) => {
    const bytes = new Uint8Array([4, 0, 4, 0, 0x40, 0, 0, 0, ...new TextEncoder().encode(text)]);
    const parsed = readEncryptionInfo(bytes, reader);
    expect(parsed.password.spinCount).toBe(100000);
    expect(parsed.password.hash).toBe('SHA-512');
    expect(parsed.password.keyBytes).toBe(32);
    expect(parsed.password.salt.length).toBe(16);
    expect(parsed.password.encryptedKeyValue.length).toBe(32);
    expect(parsed.keyData.salt).not.toEqual(parsed.password.salt);
  });
});
