/** Recognises an Office package that arrives as a password-protected compound file. */

export const SHEET_PACKAGE_EXTENSIONS = ['.xlsx', '.xlsm', '.xltx'] as const;
export const TEXT_PACKAGE_EXTENSIONS = ['.docx'] as const;
export const DOCUMENT_PACKAGE_EXTENSIONS = [
  '.docx',
  '.docm',
  '.dotx',
  '.xlsx',
  '.xlsm',
  '.xltx',
  '.pptx',
  '.pptm',
  '.potx',
  '.ppsx',
] as const;

const COMPOUND_FILE_MAGIC = [0xd0, 0xcf, 0x11, 0xe0];

/** The name decides first: a renamed package is read as whatever its name says. */
export function isEncryptedPackage(
  fileName: string,
  bytes: Uint8Array,
  extensions: readonly string[] = DOCUMENT_PACKAGE_EXTENSIONS,
): boolean {
  const name = fileName.toLowerCase();
  if (!extensions.some((ext) => name.endsWith(ext))) return false;
  if (bytes.length < COMPOUND_FILE_MAGIC.length) return false;
  return COMPOUND_FILE_MAGIC.every((b, i) => bytes[i] === b);
}
