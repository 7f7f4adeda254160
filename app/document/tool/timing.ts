/** User-timing measures of the tool's steps, read by the benchmark. */
export function measured<T>(name: string, run: () => Promise<T>): Promise<T> {
  const start = performance.now();
  return run().finally(() => {
    try {
      performance.measure(name, { start, end: performance.now() });
    } catch {
      // Timing is best effort.
    }
  });
}

export function markNow(name: string): void {
  try {
    performance.mark(name);
  } catch {
    // Timing is best effort.
  }
}
