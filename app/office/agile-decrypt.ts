/** Decryption of agile-encrypted Office packages (EncryptionInfo version 4.4). */
import { sha1 } from '@noble/hashes/legacy.js';
import { sha256, sha384, sha512 } from '@noble/hashes/sha2.js';
import { aesCbcDecryptBlocks, importAesKey } from './aes-cbc';
import { readCompoundFile, readStream } from './compound-file';
import { readEncryptionInfo, type CipherParams, type HashName } from './encryption-info';

export class WrongPasswordError extends Error {
  constructor() {
    super('The password is not correct');
    this.name = 'WrongPasswordError';
  }
}

const HASHES: Record<HashName, (data: Uint8Array) => Uint8Array> = {
  'SHA-1': sha1,
  'SHA-256': sha256,
  'SHA-384': sha384,
  'SHA-512': sha512,
};

const BLOCK_VERIFIER_INPUT = new Uint8Array([0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79]);
const BLOCK_VERIFIER_VALUE = new Uint8Array([0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e]);
const BLOCK_KEY_VALUE = new Uint8Array([0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6]);
const SEGMENT = 4096;
const SPIN_ROUNDS_PER_SLICE = 50_000;

const concat = (...parts: Uint8Array[]) => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
};

/** Cuts or pads (with 0x36) to `size` bytes. */
function fit(data: Uint8Array, size: number): Uint8Array {
  if (data.length >= size) return data.slice(0, size);
  const out = new Uint8Array(size).fill(0x36);
  out.set(data);
  return out;
}

function le32(n: number): Uint8Array {
  return new Uint8Array([n & 0xff, (n >>> 8) & 0xff, (n >>> 16) & 0xff, (n >>> 24) & 0xff]);
}

function utf16le(text: string): Uint8Array {
  const out = new Uint8Array(text.length * 2);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    out[i * 2] = c & 0xff;
    out[i * 2 + 1] = c >>> 8;
  }
  return out;
}

/** H(salt + password), then spinCount rounds of H(round LE32 + previous hash). */
async function passwordHash(
  password: string,
  params: CipherParams,
  spinCount: number,
): Promise<Uint8Array> {
  const hash = HASHES[params.hash];
  const buf = new Uint8Array(4 + params.hashSize);
  const view = new DataView(buf.buffer);
  buf.set(hash(concat(params.salt, utf16le(password))), 4);
  for (let i = 0; i < spinCount; i++) {
    view.setUint32(0, i, true);
    buf.set(hash(buf), 4);
    // Let the page breathe when a file asks for an unusually long derivation.
    if ((i + 1) % SPIN_ROUNDS_PER_SLICE === 0 && i + 1 < spinCount) {
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
  }
  return buf.slice(4);
}

function decryptWhole(params: CipherParams, key: Uint8Array, iv: Uint8Array, data: Uint8Array) {
  return importAesKey(key).then((k) => aesCbcDecryptBlocks(k, fit(iv, params.blockSize), data));
}

function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  return a.length === b.length && a.every((x, i) => x === b[i]);
}

function roundUp(n: number, block: number): number {
  return Math.ceil(n / block) * block;
}

/** The intermediate key, after checking the password against the verifier. */
async function packageKey(
  password: string,
  info: ReturnType<typeof readEncryptionInfo>,
): Promise<Uint8Array> {
  const p = info.password;
  const h = await passwordHash(password, p, p.spinCount);
  const hash = HASHES[p.hash];
  const blockKey = (block: Uint8Array) => fit(hash(concat(h, block)), p.keyBytes);
  const whole = (data: Uint8Array, needed: number, what: string) => {
    if (data.length < needed || data.length % p.blockSize !== 0) {
      throw new Error(`Unsupported encryption: ${what} has the wrong length`);
    }
    return data;
  };
  const verifierInput = (
    await decryptWhole(
      p,
      blockKey(BLOCK_VERIFIER_INPUT),
      p.salt,
      whole(p.encryptedVerifierHashInput, p.salt.length, 'verifier'),
    )
  ).subarray(0, p.salt.length);
  const verifierHash = (
    await decryptWhole(
      p,
      blockKey(BLOCK_VERIFIER_VALUE),
      p.salt,
      whole(p.encryptedVerifierHashValue, p.hashSize, 'verifier hash'),
    )
  ).subarray(0, p.hashSize);
  if (!sameBytes(hash(verifierInput), verifierHash)) throw new WrongPasswordError();
  const key = await decryptWhole(
    p,
    blockKey(BLOCK_KEY_VALUE),
    p.salt,
    whole(p.encryptedKeyValue, info.keyData.keyBytes, 'key value'),
  );
  return key.subarray(0, info.keyData.keyBytes);
}

/** Decrypts the package stream: 4096-byte segments, each with its own IV. */
async function decryptSegments(
  stream: Uint8Array,
  keyData: CipherParams,
  rawKey: Uint8Array,
): Promise<Uint8Array> {
  if (stream.length < 8) throw new Error('EncryptedPackage is too short');
  const view = new DataView(stream.buffer, stream.byteOffset, stream.byteLength);
  const size = view.getUint32(0, true) + view.getUint32(4, true) * 0x1_0000_0000;
  const encrypted = stream.subarray(8);
  const used = roundUp(size, keyData.blockSize);
  if (used > encrypted.length) throw new Error('EncryptedPackage is shorter than its stated size');
  const hash = HASHES[keyData.hash];
  const ivOf = (segment: number) =>
    fit(hash(concat(keyData.salt, le32(segment))), keyData.blockSize);

  // One CBC pass over everything, then each later segment's first block is corrected from
  // "previous cipher block" chaining to its own IV.
  const key = await importAesKey(rawKey);
  const cipher = encrypted.subarray(0, used);
  const plain = await aesCbcDecryptBlocks(key, ivOf(0), cipher);
  for (let segment = 1; segment * SEGMENT < used; segment++) {
    const at = segment * SEGMENT;
    const iv = ivOf(segment);
    for (let i = 0; i < keyData.blockSize; i++) {
      plain[at + i] ^= cipher[at - keyData.blockSize + i] ^ iv[i];
    }
  }
  return plain.subarray(0, size);
}

/**
 * Decrypts an agile-encrypted package to its ZIP bytes. A password that fails the verifier
 * throws WrongPasswordError; any other problem throws a plain Error.
 */
export async function decryptPackage(bytes: Uint8Array, password: string): Promise<Uint8Array> {
  const file = readCompoundFile(bytes);
  const infoStream = readStream(file, 'EncryptionInfo');
  const packageStream = readStream(file, 'EncryptedPackage');
  if (!infoStream) throw new Error('The file has no EncryptionInfo stream');
  if (!packageStream) throw new Error('The file has no EncryptedPackage stream');
  const info = readEncryptionInfo(infoStream);
  const key = await packageKey(password, info);
  const zip = await decryptSegments(packageStream, info.keyData, key);
  if (zip[0] !== 0x50 || zip[1] !== 0x4b) throw new Error('The decrypted package is not a ZIP');
  return zip;
}
