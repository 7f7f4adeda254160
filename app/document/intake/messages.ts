/** Notice texts of document intake. */

export const notPdfText = (name: string): string =>
  `${name} isn’t a PDF. Drop a PDF, or a Word, PowerPoint or OpenDocument file to convert.`;
export const notConvertedText = (name: string): string => `${name} could not be converted to PDF.`;
export const hostConversionText = (name: string, detail: string): string =>
  `${name} could not be converted to PDF on this computer. ${detail}`;
export const tooLargeText = (name: string, bytes: number): string =>
  `${name} is ${(bytes / 1048576).toFixed(1)} MB — the limit for converting a document is 25 MB.`;
export const unreachableText = (name: string): string =>
  `${name} could not be converted — the conversion service is unreachable.`;
export const emptyPdfText = (name: string): string => `${name} converted to an empty PDF.`;
export const trackedChangesText = (name: string): string =>
  `${name} has unresolved tracked changes, so deleted and inserted text may both be compared. Accept or reject them in Word first.`;
export const openFailedText = (name: string, detail?: string): string =>
  detail
    ? `${name} could not be opened as a PDF — ${detail}.`
    : `${name} could not be opened as a PDF.`;
export const unreadableText = (name: string): string => `${name} could not be read.`;
export { RENDER_FAILED } from '../pdf/render-page';
export const TRACKED_CHANGES_MS = 12000;
