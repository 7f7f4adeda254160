/** Reading a workbook file: password prompt for encrypted packages, parsing off the page's thread. */
import {
  openEncryptedPackage,
  passwordProtectedMessage,
  type AskPassword,
} from '../../office/open-encrypted';
import { isEncryptedPackage, SHEET_PACKAGE_EXTENSIONS } from '../../office/encrypted-package';
import { parseOffThread } from './parse-off-thread';
import type { SheetWorkbook } from './workbook';

export type ReadWorkbookResult =
  | { kind: 'opened'; workbook: SheetWorkbook }
  | { kind: 'cancelled' }
  | { kind: 'failed'; message: string };

function spreadsheetError(name: string): string {
  return `Could not read ${name} as a spreadsheet.`;
}

/**
 * Reads workbook bytes; an encrypted package is opened through `ask`.
 * Failures carry the user's message ("Could not read … as a spreadsheet." or the
 * password-protected one); a cancelled password prompt gives `cancelled`.
 */
export async function readWorkbook(
  name: string,
  bytes: Uint8Array,
  ask: AskPassword,
): Promise<ReadWorkbookResult> {
  let plain = bytes;
  if (isEncryptedPackage(name, bytes, SHEET_PACKAGE_EXTENSIONS)) {
    const opened = await openEncryptedPackage(name, bytes, ask);
    if (opened.kind === 'cancelled') return { kind: 'cancelled' };
    if (opened.kind === 'failed')
      return { kind: 'failed', message: passwordProtectedMessage(name) };
    plain = opened.bytes;
  }
  if (plain.length === 0) return { kind: 'failed', message: spreadsheetError(name) };
  const outcome = await parseOffThread({ kind: 'workbook', name, bytes: plain });
  if (outcome.ok && 'workbook' in outcome) return { kind: 'opened', workbook: outcome.workbook };
  const text = outcome.ok ? '' : outcome.error;
  if (/password-protected/i.test(text)) {
    return { kind: 'failed', message: passwordProtectedMessage(name) };
  }
  return { kind: 'failed', message: spreadsheetError(name) };
}
