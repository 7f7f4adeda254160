import { describe, expect, it } from 'vitest';
import {
  FIND_TEXT_KEY,
  FIND_TOGGLES_KEY,
  loadFindSettings,
  saveFindSettings,
} from './find-settings';

function memory(entries: Record<string, string> = {}) {
  const map = new Map(Object.entries(entries));
  return {
    map,
    getItem: (k: string) => map.get(k) ?? null,
    setItem: (k: string, v: string) => void map.set(k, v),
    removeItem: (k: string) => void map.delete(k),
  };
}

describe('find settings', () => {
  it('counts a toggle as on only when stored as true, and reads odd strings as empty', () => {
    const persistent = memory({
      [FIND_TOGGLES_KEY]: JSON.stringify({ matchCase: true, isRegex: 'true', wholeWord: 1 }),
    });
    const perRun = memory({
      [FIND_TEXT_KEY]: JSON.stringify({ searchString: 7, replaceString: 'r' }),
    });
    expect(loadFindSettings(persistent, perRun)).toEqual({
      searchString: '',
      replaceString: 'r',
      isRegex: false,
      wholeWord: false,
      matchCase: true,
      preserveCase: false,
    });
  });

  it('keeps toggles and texts in their own stores', () => {
    const persistent = memory();
    const perRun = memory();
    const settings = {
      searchString: 'foo',
      replaceString: 'bar',
      isRegex: true,
      wholeWord: false,
      matchCase: true,
      preserveCase: false,
    };
    saveFindSettings(settings, persistent, perRun);
    expect(persistent.map.get(FIND_TOGGLES_KEY)).not.toContain('foo');
    expect(perRun.map.get(FIND_TEXT_KEY)).not.toContain('isRegex');
    expect(loadFindSettings(persistent, perRun)).toEqual(settings);
    // a new run: the texts are gone, the toggles stay
    expect(loadFindSettings(persistent, memory())).toMatchObject({
      searchString: '',
      isRegex: true,
    });
  });

  it('starts empty with broken or missing stores', () => {
    expect(loadFindSettings(memory({ [FIND_TOGGLES_KEY]: '{' }), null)).toMatchObject({
      matchCase: false,
      searchString: '',
    });
  });
});
