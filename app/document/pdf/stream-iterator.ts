/**
 * Some WebKit builds ship a ReadableStream without async iteration, which pdf.js's text
 * extraction relies on. Adds it, reading through a reader, when it is missing.
 */
export function addStreamIteration(
  proto: ReadableStream<unknown> | undefined = globalThis.ReadableStream?.prototype,
): void {
  if (!proto || Symbol.asyncIterator in proto) return;
  async function* iterate<T>(
    this: ReadableStream<T>,
    options?: { preventCancel?: boolean },
  ): AsyncGenerator<T, void, undefined> {
    const reader = this.getReader();
    let finished = false;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) {
          finished = true;
          return;
        }
        yield value;
      }
    } finally {
      if (!finished && !options?.preventCancel) await reader.cancel().catch(() => {});
      reader.releaseLock();
    }
  }
  Object.defineProperty(proto, Symbol.asyncIterator, {
    value: iterate,
    writable: true,
    configurable: true,
  });
  if (!('values' in proto)) {
    Object.defineProperty(proto, 'values', { value: iterate, writable: true, configurable: true });
  }
}
