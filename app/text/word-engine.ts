// The word sequence diff, running in WebAssembly. String keys are interned to
// integers here (same string, same id on both sides) so that only two
// Int32Arrays cross into the engine and one comes back.

import createWordEngine, { type WordEngineModule } from '../wasm/word-engine.js';

/** One difference: original tokens [a0, a1) are replaced by modified tokens [b0, b1). */
export interface Hunk {
  a0: number;
  a1: number;
  b0: number;
  b1: number;
}

export interface WordEngine {
  diff(a: readonly string[], b: readonly string[]): Hunk[];
}

/** Request record of the word diff worker. */
export interface WordDiffRequest {
  a: string[];
  b: string[];
}

/** Reply record of the word diff worker: the hunks, or an error with its message. */
export type WordDiffReply = { type: 'hunks'; hunks: Hunk[] } | { t: 'e'; d: string };

let loading: Promise<WordEngine> | undefined;
let loaded: WordEngine | undefined;

/** Loads the engine on first use and keeps it. */
export function loadWordEngine(): Promise<WordEngine> {
  loading ??= createWordEngine().then(
    (module) => (loaded = wrap(module)),
    (error: unknown) => {
      loading = undefined; // let a later call try again
      throw error;
    },
  );
  return loading;
}

/** Diffs two key sequences; the engine must have been loaded with loadWordEngine(). */
export function diff(a: readonly string[], b: readonly string[]): Hunk[] {
  if (!loaded) throw new Error('word diff: the engine is not loaded; await loadWordEngine() first');
  return loaded.diff(a, b);
}

/** Answers one worker request record with one reply record. */
export async function answerWordDiff(request: unknown): Promise<WordDiffReply> {
  try {
    if (typeof request !== 'object' || request === null) {
      throw new TypeError('word diff: the request must be a record {a, b}');
    }
    const { a, b } = request as Partial<WordDiffRequest>;
    const engine = await loadWordEngine();
    return { type: 'hunks', hunks: engine.diff(a as string[], b as string[]) };
  } catch (error) {
    return { t: 'e', d: error instanceof Error ? error.message : String(error) };
  }
}

function wrap(module: WordEngineModule): WordEngine {
  return {
    diff(a, b) {
      const ids = new Map<string, number>();
      const keysA = intern(a, 'original', ids);
      const keysB = intern(b, 'modified', ids);
      const flat = module.diffKeys(keysA, keysB);
      const hunks = new Array<Hunk>(flat.length / 4);
      for (let i = 0, j = 0; j < flat.length; i++, j += 4) {
        hunks[i] = { a0: flat[j], a1: flat[j + 1], b0: flat[j + 2], b1: flat[j + 3] };
      }
      return hunks;
    },
  };
}

function intern(keys: readonly string[], side: string, ids: Map<string, number>): Int32Array {
  if (!Array.isArray(keys)) {
    throw new TypeError(`word diff: the ${side} sequence must be an array of strings`);
  }
  const out = new Int32Array(keys.length);
  for (let i = 0; i < keys.length; i++) {
    const key: unknown = keys[i];
    if (typeof key !== 'string') {
      throw new TypeError(`word diff: ${side}[${i}] is not a string`);
    }
    let id = ids.get(key);
    if (id === undefined) {
      id = ids.size;
      ids.set(key, id);
    }
    out[i] = id;
  }
  return out;
}
