/** Comparisons kept on this computer: one IndexedDB object store per tool, newest 50 each. */

import { wrap, type DBSchema, type IDBPDatabase } from 'idb';
import { indexedDBName } from '$lib/shell/store-names';
import {
  STORE_NAMES,
  TOOL_TYPES,
  type ComparisonRecord,
  type NewComparison,
  type StoreName,
  type ToolType,
} from './comparison-record';

export * from './comparison-record';

export const DB_VERSION = 1;
export const MAX_RECORDS_PER_TOOL = 50;

type Schema = DBSchema & {
  [S in StoreName]: { key: string; value: ComparisonRecord; indexes: { timestamp: number } };
};

type Database = IDBPDatabase<Schema>;

export interface LocalStore {
  /** Writes the record (replacing one with the same id) and returns its id. */
  saveComparison<T extends ToolType>(type: T, record: NewComparison<T>): Promise<string>;
  /** The tool's records, newest first; empty when the database is unusable. */
  listComparisons<T extends ToolType>(type: T): Promise<ComparisonRecord<T>[]>;
  deleteComparison(type: ToolType, id: string): Promise<void>;
  /** Records of every tool, newest first; empty when the database is unusable. */
  listAllComparisons(): Promise<ComparisonRecord[]>;
  clearAllComparisons(): Promise<void>;
}

export interface LocalStoreOptions {
  /** Source of the IndexedDB factory, asked on first use; defaults to the global one. */
  factory?: () => IDBFactory | undefined;
  now?: () => number;
  random?: () => number;
}

/** "{type}-{ms}-{base-36 digits of a random fraction}". */
export function newComparisonId(
  type: ToolType,
  now: number,
  random: () => number = Math.random,
): string {
  let digits = '';
  // A fraction of exactly 0 has no digits after the point.
  while (!digits) digits = random().toString(36).slice(2);
  return `${type}-${now}-${digits}`;
}

function openDatabase(factory: IDBFactory): Promise<Database> {
  const request = factory.open(indexedDBName, DB_VERSION);
  request.addEventListener('upgradeneeded', () => {
    const db = request.result;
    for (const type of TOOL_TYPES) {
      const name = STORE_NAMES[type];
      if (db.objectStoreNames.contains(name)) continue;
      db.createObjectStore(name, { keyPath: 'id' }).createIndex('timestamp', 'timestamp');
    }
  });
  return wrap(request) as Promise<Database>;
}

export function createLocalStore(options: LocalStoreOptions = {}): LocalStore {
  const factory = options.factory ?? (() => globalThis.indexedDB);
  const now = options.now ?? Date.now;
  const random = options.random ?? Math.random;
  let connection: Promise<Database> | undefined;
  let lastTimestamp = 0;

  function db(): Promise<Database> {
    if (!connection) {
      const opening = (async () => {
        const source = factory();
        if (!source) throw new Error('IndexedDB is not available');
        const opened = await openDatabase(source);
        // Let a newer version (another window) take over; reopen on the next operation.
        opened.addEventListener('versionchange', () => {
          opened.close();
          if (connection === opening) connection = undefined;
        });
        opened.addEventListener('close', () => {
          if (connection === opening) connection = undefined;
        });
        return opened;
      })();
      // A failed open is retried by the next operation.
      opening.catch(() => {
        if (connection === opening) connection = undefined;
      });
      connection = opening;
    }
    return connection;
  }

  /** Strictly increasing, so two saves in the same millisecond still order. */
  function nextTimestamp(): number {
    lastTimestamp = Math.max(now(), lastTimestamp + 1);
    return lastTimestamp;
  }

  async function saveComparison<T extends ToolType>(
    type: T,
    record: NewComparison<T>,
  ): Promise<string> {
    const database = await db();
    const timestamp = nextTimestamp();
    const id = record.id || newComparisonId(type, timestamp, random);
    const stored = { ...record, id, type, timestamp } as ComparisonRecord;
    const tx = database.transaction(STORE_NAMES[type], 'readwrite');
    const write = async () => {
      await tx.store.put(stored);
      let excess = (await tx.store.count()) - MAX_RECORDS_PER_TOOL;
      let cursor = excess > 0 ? await tx.store.index('timestamp').openCursor() : null;
      while (cursor && excess > 0) {
        await cursor.delete();
        excess--;
        cursor = await cursor.continue();
      }
    };
    const written = write().catch((error: unknown) => {
      // All or nothing: a failed prune must not leave the new record behind unreported.
      try {
        tx.abort();
      } catch {
        // already finished
      }
      throw error;
    });
    // Awaiting `done` alongside keeps an aborted transaction from rejecting unobserved.
    await Promise.all([written, tx.done]);
    return id;
  }

  async function listComparisons<T extends ToolType>(type: T): Promise<ComparisonRecord<T>[]> {
    try {
      const database = await db();
      const oldestFirst = await database.getAllFromIndex(STORE_NAMES[type], 'timestamp');
      return oldestFirst.reverse() as ComparisonRecord<T>[];
    } catch {
      return [];
    }
  }

  async function deleteComparison(type: ToolType, id: string): Promise<void> {
    const database = await db();
    await database.delete(STORE_NAMES[type], id);
  }

  async function listAllComparisons(): Promise<ComparisonRecord[]> {
    try {
      const database = await db();
      const names = TOOL_TYPES.map((type) => STORE_NAMES[type]);
      const tx = database.transaction(names, 'readonly');
      const [lists] = await Promise.all([
        Promise.all(names.map((name) => tx.objectStore(name).getAll())),
        tx.done,
      ]);
      return lists.flat().sort((a, b) => b.timestamp - a.timestamp);
    } catch {
      return [];
    }
  }

  async function clearAllComparisons(): Promise<void> {
    const database = await db();
    const names = TOOL_TYPES.map((type) => STORE_NAMES[type]);
    const tx = database.transaction(names, 'readwrite');
    await Promise.all([...names.map((name) => tx.objectStore(name).clear()), tx.done]);
  }

  return {
    saveComparison,
    listComparisons,
    deleteComparison,
    listAllComparisons,
    clearAllComparisons,
  };
}

const shared = createLocalStore();

export const saveComparison: LocalStore['saveComparison'] = (type, record) =>
  shared.saveComparison(type, record);
export const listComparisons: LocalStore['listComparisons'] = (type) =>
  shared.listComparisons(type);
export const deleteComparison: LocalStore['deleteComparison'] = (type, id) =>
  shared.deleteComparison(type, id);
export const listAllComparisons: LocalStore['listAllComparisons'] = () =>
  shared.listAllComparisons();
export const clearAllComparisons: LocalStore['clearAllComparisons'] = () =>
  shared.clearAllComparisons();

/**
 * Saves without ever failing the caller: a failure is logged and gives undefined.
 * For the tools' automatic saves after a comparison.
 */
export async function saveComparisonQuietly<T extends ToolType>(
  type: T,
  record: NewComparison<T>,
  log: (...args: unknown[]) => void = console.error,
  store: Pick<LocalStore, 'saveComparison'> = shared,
): Promise<string | undefined> {
  try {
    return await store.saveComparison(type, record);
  } catch (error) {
    log('Failed to save comparison history:', error);
    return undefined;
  }
}
