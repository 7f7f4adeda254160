// Types of the generated app/wasm/table-engine.js (copied there by engine/wasm/build.sh).

export interface TableEngineInstance {
  /** A request record as JSON text in; the reply record as JSON text out. */
  request(json: string): string;
  /** A view of n engine bytes to write the request into (UTF-8 JSON text or packed form). */
  inputBuffer(n: number): Uint8Array;
  /** Answers the request in the first n bytes of the input buffer; returns the reply's byte length. */
  run(n: number): number;
  /** The same with the reply in the engine's binary form. */
  runBinaryReply(n: number): number;
  /** The same for a "diff" request in packed form written into the input buffer. */
  runPackedBinaryReply(n: number): number;
  /** A view of the reply's UTF-8 JSON text in engine memory (valid until the next call). */
  replyBuffer(): Uint8Array;
  /** Frees the reply, and with it the views of it. */
  releaseReply(): void;
  /** Drops the last diff's alignment ("render" has none until the next diff). */
  forgetAlignment(): void;
  delete(): void;
}

export interface TableEngineModule {
  TableEngine: new () => TableEngineInstance;
}

export default function createTableEngine(
  options?: Record<string, unknown>,
): Promise<TableEngineModule>;
