import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  FLAG_CLEAR_DELAY_MS,
  isModuleLoadFailure,
  reloadOnceAfterModuleFailure,
  scheduleFlagClear,
} from './reload-once';

class MemoryStore {
  data = new Map<string, string>();
  getItem(k: string) {
    return this.data.get(k) ?? null;
  }
  setItem(k: string, v: string) {
    this.data.set(k, v);
  }
  removeItem(k: string) {
    this.data.delete(k);
  }
}

afterEach(() => vi.useRealTimers());

describe('reload once after a failed module load', () => {
  it('reloads once, then lets a second failure through until the flag clears', () => {
    vi.useFakeTimers();
    const store = new MemoryStore();
    const reload = vi.fn();

    expect(reloadOnceAfterModuleFailure(reload, store)).toBe(true);
    expect(store.getItem('jx:preload-reload')).toBe('1');
    // the reloaded page fails again within ten seconds: no second reload
    scheduleFlagClear(store);
    vi.advanceTimersByTime(FLAG_CLEAR_DELAY_MS - 1);
    expect(reloadOnceAfterModuleFailure(reload, store)).toBe(false);
    expect(reload).toHaveBeenCalledTimes(1);
    // later failures may reload once more
    vi.advanceTimersByTime(1);
    expect(store.getItem('jx:preload-reload')).toBeNull();
    expect(reloadOnceAfterModuleFailure(reload, store)).toBe(true);
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it('does not reload without a usable session store', () => {
    const reload = vi.fn();
    const broken = {
      getItem: () => null,
      setItem: () => {
        throw new Error('quota');
      },
      removeItem: () => {},
    };
    expect(reloadOnceAfterModuleFailure(reload, null)).toBe(false);
    expect(reloadOnceAfterModuleFailure(reload, broken)).toBe(false);
    expect(reload).not.toHaveBeenCalled();
  });

  it.each([
    ['Failed to fetch dynamically imported module: app://localhost/_app/x.js', true],
    ['Importing a module script failed.', true],
    ['error loading dynamically imported module', true],
    ['Cannot read properties of undefined', false],
  ])('%s is a module failure: %s', (message, expected) => {
    expect(isModuleLoadFailure(new TypeError(message))).toBe(expected);
  });
});
