/** Reads the EncryptionInfo stream of an agile-encrypted package (version 4.4, XML body). */

export type HashName = 'SHA-1' | 'SHA-256' | 'SHA-384' | 'SHA-512';

const HASH_SIZES: Record<HashName, number> = {
  'SHA-1': 20,
  'SHA-256': 32,
  'SHA-384': 48,
  'SHA-512': 64,
};

export interface CipherParams {
  salt: Uint8Array;
  hash: HashName;
  hashSize: number;
  keyBytes: number;
  blockSize: number;
}

export interface PasswordKey extends CipherParams {
  spinCount: number;
  encryptedVerifierHashInput: Uint8Array;
  encryptedVerifierHashValue: Uint8Array;
  encryptedKeyValue: Uint8Array;
}

export interface AgileInfo {
  keyData: CipherParams;
  password: PasswordKey;
}

type Attributes = Record<string, string>;
export type XmlAttributeReader = (xml: string) => { keyData: Attributes; encryptedKey: Attributes };

const PASSWORD_URI = 'http://schemas.microsoft.com/office/2006/keyEncryptor/password';
// Office writes at most this many rounds; more would only stall the view.
const MAX_SPIN_COUNT = 10_000_000;

function unsupported(what: string): never {
  throw new Error(`Unsupported encryption: ${what}`);
}

function localName(qualified: string): string {
  return qualified.slice(qualified.indexOf(':') + 1);
}

/** Attribute reading with the browser's XML parser. */
export function readAttributesWithDom(
  xml: string,
  parser: DOMParser,
): ReturnType<XmlAttributeReader> {
  const doc = parser.parseFromString(xml, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length > 0) unsupported('unreadable XML');
  const all = [...doc.getElementsByTagName('*')];
  const attrs = (el: Element | undefined): Attributes =>
    Object.fromEntries([...(el?.attributes ?? [])].map((a) => [localName(a.name), a.value]));
  const keyData = all.find((el) => el.localName === 'keyData');
  const encryptor = all.find(
    (el) => el.localName === 'keyEncryptor' && el.getAttribute('uri') === PASSWORD_URI,
  );
  const encryptedKey = [...(encryptor?.getElementsByTagName('*') ?? [])].find(
    (el) => el.localName === 'encryptedKey',
  );
  return { keyData: attrs(keyData), encryptedKey: attrs(encryptedKey) };
}

const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function tagAttributes(tag: string | undefined): Attributes {
  const out: Attributes = {};
  if (!tag) return out;
  for (const m of tag.matchAll(/([\w.:-]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g)) {
    const value = (m[2] ?? m[3]).replace(/&(amp|lt|gt|quot|apos);/g, (_, e: string) => ENTITIES[e]);
    out[localName(m[1])] = value;
  }
  return out;
}

/** Attribute reading by pattern, where no XML parser exists (workers, Node). */
export function readAttributesWithText(xml: string): ReturnType<XmlAttributeReader> {
  const keyData = /<(?:[\w.-]+:)?keyData\b([^>]*)>/.exec(xml)?.[1];
  let encryptedKey: string | undefined;
  for (const m of xml.matchAll(
    /<(?:[\w.-]+:)?keyEncryptor\b([^>]*)>([\s\S]*?)<\/(?:[\w.-]+:)?keyEncryptor\s*>/g,
  )) {
    if (tagAttributes(m[1]).uri !== PASSWORD_URI) continue;
    encryptedKey = /<(?:[\w.-]+:)?encryptedKey\b([^>]*)>/.exec(m[2])?.[1];
    break;
  }
  return { keyData: tagAttributes(keyData), encryptedKey: tagAttributes(encryptedKey) };
}

function defaultReader(xml: string): ReturnType<XmlAttributeReader> {
  return typeof DOMParser === 'function'
    ? readAttributesWithDom(xml, new DOMParser())
    : readAttributesWithText(xml);
}

function base64(value: string | undefined, what: string): Uint8Array {
  if (!value) unsupported(`missing ${what}`);
  try {
    return Uint8Array.from(atob(value.replace(/\s+/g, '')), (c) => c.charCodeAt(0));
  } catch {
    return unsupported(`${what} is not base64`);
  }
}

function integer(value: string | undefined, what: string, min: number, max: number): number {
  const n = value !== undefined && /^\d+$/.test(value.trim()) ? Number(value) : NaN;
  if (!(n >= min && n <= max)) unsupported(`${what} ${value ?? 'missing'}`);
  return n;
}

function cipherParams(a: Attributes, what: string): CipherParams {
  if (a.cipherAlgorithm !== 'AES') unsupported(`${what} cipher ${a.cipherAlgorithm ?? 'missing'}`);
  if (a.cipherChaining !== 'ChainingModeCBC') {
    unsupported(`${what} chaining ${a.cipherChaining ?? 'missing'}`);
  }
  const hash = (a.hashAlgorithm ?? '').toUpperCase().replace(/^SHA-?/, 'SHA-') as HashName;
  if (!(hash in HASH_SIZES)) unsupported(`${what} hash ${a.hashAlgorithm ?? 'missing'}`);
  const keyBits = integer(a.keyBits, `${what} key size`, 128, 256);
  if (keyBits % 64 !== 0) unsupported(`${what} key size ${keyBits}`);
  const blockSize = integer(a.blockSize, `${what} block size`, 16, 16);
  const salt = base64(a.saltValue, `${what} salt`);
  if (salt.length < 1 || salt.length > 64) unsupported(`${what} salt length ${salt.length}`);
  const hashSize = HASH_SIZES[hash];
  if (a.hashSize !== undefined && Number(a.hashSize) !== hashSize) {
    unsupported(`${what} hash size ${a.hashSize}`);
  }
  return { salt, hash, hashSize, keyBytes: keyBits / 8, blockSize };
}

/** Parses EncryptionInfo; anything but agile AES-CBC encryption throws a plain Error. */
export function readEncryptionInfo(
  stream: Uint8Array,
  readAttributes: XmlAttributeReader = defaultReader,
): AgileInfo {
  if (stream.length < 8) unsupported('EncryptionInfo is too short');
  const major = stream[0] | (stream[1] << 8);
  const minor = stream[2] | (stream[3] << 8);
  if ((major === 3 || major === 4) && minor === 2) unsupported('standard encryption');
  if ((major === 3 || major === 4) && minor === 3) unsupported('extensible encryption');
  if (major !== 4 || minor !== 4) unsupported(`version ${major}.${minor}`);
  const xml = new TextDecoder('utf-8', { fatal: false }).decode(stream.subarray(8));
  const { keyData, encryptedKey } = readAttributes(xml);
  if (Object.keys(encryptedKey).length === 0) unsupported('no password key encryptor');
  return {
    keyData: cipherParams(keyData, 'package'),
    password: {
      ...cipherParams(encryptedKey, 'password'),
      spinCount: integer(encryptedKey.spinCount, 'spin count', 0, MAX_SPIN_COUNT),
      encryptedVerifierHashInput: base64(encryptedKey.encryptedVerifierHashInput, 'verifier'),
      encryptedVerifierHashValue: base64(encryptedKey.encryptedVerifierHashValue, 'verifier hash'),
      encryptedKeyValue: base64(encryptedKey.encryptedKeyValue, 'key value'),
    },
  };
}
