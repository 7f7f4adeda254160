import { describe, expect, it } from 'vitest';
import {
  LANGUAGE_KEY,
  migrateOldContent,
  OLD_CONTENT_KEY,
  storedLanguage,
} from './stored-language';

function memory(entries: Record<string, string> = {}) {
  const map = new Map(Object.entries(entries));
  return {
    map,
    getItem: (k: string) => map.get(k) ?? null,
    setItem: (k: string, v: string) => void map.set(k, v),
    removeItem: (k: string) => void map.delete(k),
  };
}

describe('stored language', () => {
  it.each([
    ['a language field', JSON.stringify({ language: 'rust', original: 'x' }), 'rust'],
    ['no language field', JSON.stringify({ original: 'x' }), null],
    ['a broken record', '{oops', null],
  ])('migrates a record with %s and removes it', (_, raw, language) => {
    const store = memory({ [OLD_CONTENT_KEY]: raw });
    migrateOldContent(store);
    expect(store.map.has(OLD_CONTENT_KEY)).toBe(false);
    expect(store.map.get(LANGUAGE_KEY) ?? null).toBe(language);
  });

  it('ignores unknown languages and a throwing store', () => {
    expect(storedLanguage(memory({ [LANGUAGE_KEY]: 'klingon' }))).toBeNull();
    expect(storedLanguage(memory({ [LANGUAGE_KEY]: 'go' }))).toBe('go');
    const broken = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {},
      removeItem: () => {},
    };
    expect(storedLanguage(broken)).toBeNull();
    expect(() => migrateOldContent(broken)).not.toThrow();
  });
});
