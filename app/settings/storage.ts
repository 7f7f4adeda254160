/**
 * Access to the persistent (localStorage) and per-run (sessionStorage) settings stores.
 * Every call tolerates a store that is missing, blocked or full.
 */

export type KeyValueStore = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'> &
  Partial<Pick<Storage, 'key' | 'length' | 'clear'>>;

function lookup(kind: 'localStorage' | 'sessionStorage'): KeyValueStore | null {
  try {
    return (globalThis as unknown as Record<string, KeyValueStore | undefined>)[kind] ?? null;
  } catch {
    return null;
  }
}

export const persistentStore = (): KeyValueStore | null => lookup('localStorage');
export const perRunStore = (): KeyValueStore | null => lookup('sessionStorage');

export function readKey(key: string, store = persistentStore()): string | null {
  try {
    return store?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Returns false when the value could not be stored. */
export function writeKey(key: string, value: string, store = persistentStore()): boolean {
  if (!store) return false;
  try {
    store.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function removeKey(key: string, store = persistentStore()): void {
  try {
    store?.removeItem(key);
  } catch {
    // an unusable store has nothing to remove
  }
}

/** Empties a store except for the given keys. */
export function clearStoreExcept(store: KeyValueStore | null, keep: readonly string[]): void {
  if (!store) return;
  try {
    const kept = keep.map((k) => [k, store.getItem(k)] as const);
    if (store.clear) store.clear();
    else {
      const all: string[] = [];
      for (let i = 0; i < (store.length ?? 0); i++) {
        const k = store.key?.(i);
        if (k != null) all.push(k);
      }
      all.forEach((k) => store.removeItem(k));
    }
    for (const [k, v] of kept) if (v !== null) store.setItem(k, v);
  } catch {
    // ignore: the store is unusable
  }
}
