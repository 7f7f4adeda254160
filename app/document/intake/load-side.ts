/** Loading the first of a list of files into a side, with every notice on the way. */
import { isEncryptedPackage } from '$lib/office/encrypted-package';
import { openEncryptedPackage, passwordProtectedMessage } from '$lib/office/open-encrypted';
import { hasText, noTextWarning } from '../extract/no-text';
import { convertToPdf, type ConvertDeps } from './convert';
import { isOfficeFile, isPdfFile } from './file-kinds';
import {
  notConvertedText,
  notPdfText,
  TRACKED_CHANGES_MS,
  trackedChangesText,
  unreadableText,
} from './messages';
import { openPdf, type OpenPdfDeps } from './open-pdf';
import { detectTrackedChanges } from './tracked-changes';
import { LoadCancelled, LoadError, type LoadedDocument, type PasswordCallback } from './types';

export type NoticeKind = 'error' | 'warning' | 'info' | 'success';

export interface LoadHooks {
  /** Shows a notice; duration in milliseconds when not the default. */
  notify: (kind: NoticeKind, text: string, duration?: number) => void;
  /** Marks the side as converting (conversion running). */
  setConverting: (on: boolean) => void;
  /** Marks the side as opening (conversion or reading running). */
  setOpening: (on: boolean) => void;
  /** The shared password prompt (office packages and PDFs). */
  askPassword: PasswordCallback;
  /** Conversion and opening, replaceable in tests. */
  convert?: ConvertDeps;
  open?: OpenPdfDeps;
}

export interface LoadedSide {
  document: LoadedDocument;
  /** The name of the file the user gave (the ".docx" name for a converted one). */
  displayName: string;
  trackedChanges: boolean;
}

const displayNames = new WeakMap<File, string>();
const trackedMarks = new WeakMap<File, string>();

/** The name the user gave for an opened file (reports and redline exports show it). */
export const displayNameOf = (file: File): string => displayNames.get(file) ?? file.name;
/** The user's file name when the office input had unresolved tracked changes. */
export const trackedChangesMarkOf = (file: File): string | undefined => trackedMarks.get(file);

type Step<T> = { ok: true; value: T } | { ok: false };

async function officeToPdf(file: File, hooks: LoadHooks): Promise<Step<[File, boolean]>> {
  hooks.setConverting(true);
  hooks.setOpening(true);
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const tracked = await detectTrackedChanges(bytes, file.name);
    return { ok: true, value: [await convertToPdf(file, hooks.convert), tracked] };
  } catch (error) {
    if (!(error instanceof LoadCancelled)) {
      hooks.notify(
        'error',
        error instanceof LoadError ? error.message : notConvertedText(file.name),
      );
    }
    return { ok: false };
  } finally {
    hooks.setConverting(false);
    hooks.setOpening(false);
  }
}

/** The decrypted package under the same name and type, or the file itself when not encrypted. */
async function decrypted(file: File, hooks: LoadHooks): Promise<Step<File>> {
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch {
    hooks.notify('error', unreadableText(file.name));
    return { ok: false };
  }
  if (!isEncryptedPackage(file.name, bytes)) return { ok: true, value: file };
  const result = await openEncryptedPackage(
    file.name,
    bytes,
    async (name, retry) => (await hooks.askPassword(name, retry)) ?? null,
  );
  if (result.kind === 'cancelled') return { ok: false };
  if (result.kind === 'failed') {
    hooks.notify('error', passwordProtectedMessage(file.name));
    return { ok: false };
  }
  return {
    ok: true,
    value: new File([result.bytes as BlobPart], file.name, { type: file.type }),
  };
}

/**
 * Loads the first file. Returns the loaded side, or null when loading stopped: a notice has then
 * been shown, or nothing when the user cancelled. The caller keeps the side's previous document
 * on null.
 */
export async function loadSide(
  files: readonly File[],
  hooks: LoadHooks,
): Promise<LoadedSide | null> {
  const given = files[0];
  if (!given) return null;
  let pdf = given;
  let tracked = false;
  if (!isPdfFile(given)) {
    const plain = await decrypted(given, hooks);
    if (!plain.ok) return null;
    if (!isOfficeFile(plain.value)) {
      hooks.notify('error', notPdfText(given.name));
      return null;
    }
    const converted = await officeToPdf(plain.value, hooks);
    if (!converted.ok) return null;
    [pdf, tracked] = converted.value;
  }
  hooks.setOpening(true);
  let document: LoadedDocument;
  try {
    document = await openPdf(pdf, hooks.askPassword, hooks.open);
  } catch (error) {
    if (!(error instanceof LoadCancelled)) {
      hooks.notify('error', error instanceof LoadError ? error.message : unreadableText(pdf.name));
    }
    return null;
  } finally {
    hooks.setOpening(false);
  }
  displayNames.set(document.file, given.name);
  if (tracked) {
    trackedMarks.set(document.file, given.name);
    hooks.notify('warning', trackedChangesText(given.name), TRACKED_CHANGES_MS);
  }
  if (!hasText(document.text)) hooks.notify('warning', noTextWarning(document.file.name));
  return { document, displayName: given.name, trackedChanges: tracked };
}
