/**
 * One automatic reload after a failed code-module load. The per-run flag stops a reload loop:
 * a second failure while it is set surfaces as the error page.
 */
import { KEY_PRELOAD_RELOAD } from '../settings/keys';
import { perRunStore, type KeyValueStore } from '../settings/storage';

export const FLAG_CLEAR_DELAY_MS = 10000;

/** Returns true when a reload was started. */
export function reloadOnceAfterModuleFailure(
  reload: () => void,
  store: KeyValueStore | null = perRunStore(),
): boolean {
  if (!store) return false;
  try {
    if (store.getItem(KEY_PRELOAD_RELOAD)) return false;
    store.setItem(KEY_PRELOAD_RELOAD, '1');
  } catch {
    return false;
  }
  reload();
  return true;
}

/** Call after each completed page load; returns a function that cancels the pending clear. */
export function scheduleFlagClear(
  store: KeyValueStore | null = perRunStore(),
  delay = FLAG_CLEAR_DELAY_MS,
): () => void {
  const timer = setTimeout(() => {
    try {
      store?.removeItem(KEY_PRELOAD_RELOAD);
    } catch {
      // nothing to clear
    }
  }, delay);
  return () => clearTimeout(timer);
}

const MODULE_LOAD_FAILURE =
  /dynamically imported module|Importing a module script failed|error loading dynamically imported module|Unable to preload CSS/i;

export function isModuleLoadFailure(error: unknown): boolean {
  const message = error instanceof Error ? error.message : String(error ?? '');
  return MODULE_LOAD_FAILURE.test(message);
}
