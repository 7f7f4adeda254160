/** The password loop that turns an encrypted package into the ZIP bytes a tool reads. */
import { decryptPackage, WrongPasswordError } from './agile-decrypt';

/** Asks for a file's password; null when the user cancels. */
export type AskPassword = (fileName: string, retry: boolean) => Promise<string | null>;

export type OpenEncryptedResult =
  { kind: 'opened'; bytes: Uint8Array } | { kind: 'cancelled' } | { kind: 'failed'; error: Error };

export function passwordProtectedMessage(name: string): string {
  return `${name} is password-protected. Open it, remove the password, save a copy and add that instead.`;
}

/**
 * Asks until the password opens the file, the user cancels, or decryption fails for another
 * reason. The password is only held for the one attempt.
 */
export async function openEncryptedPackage(
  fileName: string,
  bytes: Uint8Array,
  ask: AskPassword,
  decrypt: (bytes: Uint8Array, password: string) => Promise<Uint8Array> = decryptPackage,
): Promise<OpenEncryptedResult> {
  let retry = false;
  for (;;) {
    const password = await ask(fileName, retry);
    if (password === null) return { kind: 'cancelled' };
    try {
      return { kind: 'opened', bytes: await decrypt(bytes, password) };
    } catch (error) {
      if (error instanceof WrongPasswordError) {
        retry = true;
        continue;
      }
      return { kind: 'failed', error: error instanceof Error ? error : new Error(String(error)) };
    }
  }
}
