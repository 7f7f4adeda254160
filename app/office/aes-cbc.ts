/**
 * AES-CBC decryption of whole blocks without padding, through Web Crypto (which only accepts
 * PKCS#7-padded input): one extra block is appended that decrypts to a full padding block.
 */

const BLOCK = 16;

function subtle(): SubtleCrypto {
  const s = globalThis.crypto?.subtle;
  if (!s) throw new Error('Web Crypto is not available here');
  return s;
}

export function importAesKey(raw: Uint8Array): Promise<CryptoKey> {
  return subtle().importKey('raw', raw as BufferSource, 'AES-CBC', false, ['encrypt', 'decrypt']);
}

/** Decrypts `data` (a whole number of 16-byte blocks) with the given IV, keeping every byte. */
export async function aesCbcDecryptBlocks(
  key: CryptoKey,
  iv: Uint8Array,
  data: Uint8Array,
): Promise<Uint8Array> {
  if (data.length === 0) return new Uint8Array(0);
  if (data.length % BLOCK !== 0) throw new Error('Encrypted data is not a whole number of blocks');
  const last = data.subarray(data.length - BLOCK);
  // CBC-encrypting a padding block with the last cipher block as IV yields the block that,
  // appended, decrypts to exactly that padding.
  const padding = new Uint8Array(BLOCK).fill(BLOCK);
  const tail = new Uint8Array(
    await subtle().encrypt({ name: 'AES-CBC', iv: last as BufferSource }, key, padding),
  ).subarray(0, BLOCK);
  const input = new Uint8Array(data.length + BLOCK);
  input.set(data);
  input.set(tail, data.length);
  const plain = await subtle().decrypt({ name: 'AES-CBC', iv: iv as BufferSource }, key, input);
  return new Uint8Array(plain);
}
