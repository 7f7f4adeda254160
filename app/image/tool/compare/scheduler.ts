/**
 * When comparisons run: every change marks the tool busy at once and waits; a newer change
 * cancels the wait. A run that a newer run replaced discards its result and leaves the busy
 * mark to the newer run.
 */

export const COMPARE_DELAY_MS = 150;

export interface SchedulerHooks<T> {
  /** One comparison; `run` is its number, newer runs have larger numbers. */
  run: (run: number) => Promise<T>;
  onResult: (result: T) => void;
  onError: (error: unknown) => void;
  onBusy: (busy: boolean) => void;
  delay?: number;
  setTimer?: (fn: () => void, ms: number) => unknown;
  clearTimer?: (handle: unknown) => void;
}

export class CompareScheduler<T> {
  #hooks: SchedulerHooks<T>;
  #timer: unknown = null;
  #latest = 0;
  #running = false;

  constructor(hooks: SchedulerHooks<T>) {
    this.#hooks = hooks;
  }

  /** Something changed: compare again after the wait. */
  request(): void {
    const h = this.#hooks;
    h.onBusy(true);
    if (this.#timer !== null) (h.clearTimer ?? clearTimeout)(this.#timer as number);
    // A waiting change already makes any running comparison stale.
    const run = ++this.#latest;
    this.#timer = (h.setTimer ?? setTimeout)(() => {
      this.#timer = null;
      void this.#start(run);
    }, h.delay ?? COMPARE_DELAY_MS);
  }

  /** Forgets waiting and running comparisons (the tool left the compare stage). */
  cancel(): void {
    if (this.#timer !== null) (this.#hooks.clearTimer ?? clearTimeout)(this.#timer as number);
    this.#timer = null;
    this.#latest++;
    this.#hooks.onBusy(false);
  }

  get running(): boolean {
    return this.#running;
  }

  async #start(run: number): Promise<void> {
    const h = this.#hooks;
    this.#running = true;
    try {
      const result = await h.run(run);
      if (run !== this.#latest) return;
      h.onResult(result);
    } catch (error) {
      if (run !== this.#latest) return;
      h.onError(error);
    } finally {
      if (run === this.#latest) {
        this.#running = false;
        h.onBusy(false);
      }
    }
  }
}
