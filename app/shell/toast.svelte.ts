/** The shell's single toast. */

export type ToastType = 'success' | 'error' | 'warning' | 'info';

export interface ToastAction {
  label: string;
  run: () => void;
}

export interface Toast {
  id: number;
  text: string;
  type: ToastType;
  duration: number;
  action?: ToastAction;
}

export const DEFAULT_TOAST_DURATION = 10000;

export class ToastCenter {
  #current = $state<Toast | null>(null);
  #timer: ReturnType<typeof setTimeout> | undefined;
  #next = 1;

  get current(): Toast | null {
    return this.#current;
  }

  /** Replaces any current toast and restarts the timer. */
  show(
    text: string,
    type: ToastType = 'info',
    duration: number = DEFAULT_TOAST_DURATION,
    action?: ToastAction,
  ): void {
    clearTimeout(this.#timer);
    const toast: Toast = { id: this.#next++, text, type, duration, action };
    this.#current = toast;
    this.#timer = setTimeout(() => {
      if (this.#current?.id === toast.id) this.#current = null;
    }, duration);
  }

  clear(): void {
    clearTimeout(this.#timer);
    this.#current = null;
  }

  /** Runs the current toast's action, then clears the toast. */
  runAction(): void {
    const action = this.#current?.action;
    this.clear();
    action?.run();
  }
}

export const toasts = new ToastCenter();
