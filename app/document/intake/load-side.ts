/** Loading the first of a list of files into a side, with every notice on the way. */
import type { LoadedDocument, PasswordCallback } from './types';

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
  /** Upload consent for the conversion service; the shared one by default. */
  askConsent?: (fileName: string) => Promise<boolean>;
}

export interface LoadedSide {
  document: LoadedDocument;
  /** The name of the file the user gave (the ".docx" name for a converted one). */
  displayName: string;
  trackedChanges: boolean;
}

const displayNames = new WeakMap<File, string>();
const trackedMarks = new WeakMap<File, string>();

export const displayNameOf = (file: File): string => displayNames.get(file) ?? file.name;
export const trackedChangesMarkOf = (file: File): string | undefined => trackedMarks.get(file);

/** The loaded side, or null when loading stopped (a notice has then been shown, or nothing). */
export async function loadSide(
  _files: readonly File[],
  _hooks: LoadHooks,
): Promise<LoadedSide | null> {
  void displayNames;
  void trackedMarks;
  throw new Error('not yet');
}
