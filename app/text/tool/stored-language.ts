/** The language kept between visits ("textdiff:language"), with the older record migrated once. */
import { readKey, removeKey, writeKey, persistentStore } from '../../settings/storage';
import { isLanguage } from './languages';

export const LANGUAGE_KEY = 'textdiff:language';
export const OLD_CONTENT_KEY = 'textdiff:content';

/** Moves the language of the older content record to its own key and removes the record. */
export function migrateOldContent(store = persistentStore()): void {
  const raw = readKey(OLD_CONTENT_KEY, store);
  if (raw === null) return;
  try {
    const old: unknown = JSON.parse(raw);
    const language = (old as { language?: unknown } | null)?.language;
    if (typeof language === 'string') writeKey(LANGUAGE_KEY, language, store);
  } catch {
    // an unreadable record has nothing to keep
  }
  removeKey(OLD_CONTENT_KEY, store);
}

export function storedLanguage(store = persistentStore()): string | null {
  const value = readKey(LANGUAGE_KEY, store);
  return isLanguage(value) ? value : null;
}

export function storeLanguage(language: string, store = persistentStore()): void {
  writeKey(LANGUAGE_KEY, language, store);
}
