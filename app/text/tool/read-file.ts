/** Turns a dropped or chosen file into a side's text. */
import { isEncryptedPackage, TEXT_PACKAGE_EXTENSIONS } from '../../office/encrypted-package';
import {
  openEncryptedPackage,
  passwordProtectedMessage,
  type AskPassword,
} from '../../office/open-encrypted';
import { docxText } from './docx-text';

export const READ_FAILED = 'Could not read that file.';

export interface ReadDeps {
  ask: AskPassword;
  decrypt?: (bytes: Uint8Array, password: string) => Promise<Uint8Array>;
}

/** UTF-8 with a leading byte-order mark dropped and invalid sequences as U+FFFD. */
export const decodeUtf8 = (bytes: Uint8Array): string => new TextDecoder('utf-8').decode(bytes);

export const isDocxName = (name: string): boolean => /\.docx$/i.test(name);

/** The raw text of a .docx's bytes; null when the user cancelled the password prompt. */
export async function docxBytesToText(
  name: string,
  bytes: Uint8Array,
  deps: ReadDeps,
): Promise<string | null> {
  let zip = bytes;
  if (isEncryptedPackage(name, bytes, TEXT_PACKAGE_EXTENSIONS)) {
    const opened = await openEncryptedPackage(name, bytes, deps.ask, deps.decrypt);
    if (opened.kind === 'cancelled') return null;
    if (opened.kind === 'failed') throw new Error(passwordProtectedMessage(name));
    zip = opened.bytes;
  }
  return docxText(zip);
}

/** The text of a file; null when reading was cancelled. */
export async function readFileText(
  name: string,
  bytes: Uint8Array,
  deps: ReadDeps,
): Promise<string | null> {
  return isDocxName(name) ? docxBytesToText(name, bytes, deps) : decodeUtf8(bytes);
}

export function errorText(error: unknown, fallback = READ_FAILED): string {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message ? message : fallback;
}
