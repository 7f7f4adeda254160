// Types of the generated app/wasm/word-engine.js (copied there by engine/wasm/build.sh).

export interface WordEngineModule {
  /** Diffs two interned key sequences; returns a0, a1, b0, b1 for each hunk. */
  diffKeys(a: Int32Array, b: Int32Array): Int32Array;
}

export default function createWordEngine(options?: object): Promise<WordEngineModule>;
