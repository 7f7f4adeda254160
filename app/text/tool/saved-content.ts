/** The comparison as history records and share links keep it, and back. */
import type { NewComparison } from '../../store/local-store';
import type { Comment } from '../../toolbar/comment';
import type { ExpiryCode } from '../../toolbar/expiry';
import type { ShareContent } from '../../toolbar/share.svelte';
import { DEFAULT_LANGUAGE, isLanguage } from './languages';

export interface TextComparison {
  original: string;
  modified: string;
  language: string;
  originalFileName: string;
  modifiedFileName: string;
}

export function shareContentOf(
  c: TextComparison,
  expires: ExpiryCode,
  pathname: string,
  title: string,
): ShareContent {
  const content: ShareContent = {
    language: c.language,
    original: c.original,
    modified: c.modified,
    expires,
    pathname,
  };
  if (title) content.title = title;
  if (c.originalFileName) content.originalFilename = c.originalFileName;
  if (c.modifiedFileName) content.modifiedFilename = c.modifiedFileName;
  return content;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const languageOr = (value: unknown): string => (isLanguage(value) ? value : DEFAULT_LANGUAGE);

/** A shared comparison as the tool shows it; a missing or unknown language reads as plain text. */
export function fromShared(file: Record<string, unknown>): TextComparison {
  return {
    original: text(file.original),
    modified: text(file.modified),
    language: languageOr(file.language),
    originalFileName: text(file.originalFilename),
    modifiedFileName: text(file.modifiedFilename),
  };
}

export function historyRecordOf(
  c: TextComparison,
  annotations: readonly Comment[],
  id: string | undefined,
): NewComparison<'text'> {
  const record: NewComparison<'text'> = {
    data: {
      original: c.original,
      modified: c.modified,
      language: c.language,
      annotations: [...annotations],
    },
  };
  if (id) record.id = id;
  if (c.originalFileName) record.originalFileName = c.originalFileName;
  if (c.modifiedFileName) record.modifiedFileName = c.modifiedFileName;
  return record;
}

export function fromHistory(record: {
  originalFileName?: string;
  modifiedFileName?: string;
  data: Partial<Record<'original' | 'modified' | 'language', unknown>>;
}): TextComparison {
  return {
    original: text(record.data.original),
    modified: text(record.data.modified),
    language: languageOr(record.data.language),
    originalFileName: text(record.originalFileName),
    modifiedFileName: text(record.modifiedFileName),
  };
}
