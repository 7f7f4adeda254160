/** Find settings shared by every editor: toggles kept across runs, texts for this run only. */
import { perRunStore, persistentStore, readKey, writeKey } from '../../settings/storage';

export const FIND_TOGGLES_KEY = 'textdiff:findToggles';
export const FIND_TEXT_KEY = 'textdiff:findText';

export interface FindSettings {
  searchString: string;
  replaceString: string;
  isRegex: boolean;
  wholeWord: boolean;
  matchCase: boolean;
  preserveCase: boolean;
}

const TOGGLES = ['isRegex', 'wholeWord', 'matchCase', 'preserveCase'] as const;

function readObject(raw: string | null): Record<string, unknown> {
  try {
    const value: unknown = raw ? JSON.parse(raw) : null;
    return value && typeof value === 'object' ? (value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

export function loadFindSettings(
  persistent = persistentStore(),
  perRun = perRunStore(),
): FindSettings {
  const toggles = readObject(readKey(FIND_TOGGLES_KEY, persistent));
  const texts = readObject(readKey(FIND_TEXT_KEY, perRun));
  const str = (v: unknown) => (typeof v === 'string' ? v : '');
  return {
    searchString: str(texts.searchString),
    replaceString: str(texts.replaceString),
    isRegex: toggles.isRegex === true,
    wholeWord: toggles.wholeWord === true,
    matchCase: toggles.matchCase === true,
    preserveCase: toggles.preserveCase === true,
  };
}

export function saveFindSettings(
  s: FindSettings,
  persistent = persistentStore(),
  perRun = perRunStore(),
): void {
  const toggles = Object.fromEntries(TOGGLES.map((k) => [k, s[k]]));
  writeKey(FIND_TOGGLES_KEY, JSON.stringify(toggles), persistent);
  writeKey(
    FIND_TEXT_KEY,
    JSON.stringify({ searchString: s.searchString, replaceString: s.replaceString }),
    perRun,
  );
}

export const sameFindSettings = (a: FindSettings, b: FindSettings): boolean =>
  a.searchString === b.searchString &&
  a.replaceString === b.replaceString &&
  TOGGLES.every((k) => a[k] === b[k]);
