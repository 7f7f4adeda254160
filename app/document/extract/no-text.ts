/** Documents that carry no selectable text. */
import type { DocumentText } from './types';

export const hasText = (text: DocumentText): boolean => text.tokens.length > 0;

export const noTextWarning = (name: string): string =>
  `No selectable text found in ${name} — it is likely a scan, so a text comparison has nothing to match on.`;
