/**
 * Password requests for protected files. Requests wait in arrival order and the dialog shows one
 * at a time; an answer of null means the user cancelled.
 */

export interface PasswordRequest {
  fileName: string;
  retry: boolean;
  complete: (password: string | null) => void;
}

export class PasswordPrompt {
  #pending = $state<PasswordRequest | null>(null);
  #queue: Promise<unknown> = Promise.resolve();

  get pending(): PasswordRequest | null {
    return this.#pending;
  }

  ask(fileName: string, retry: boolean): Promise<string | null> {
    const request = this.#queue.then(
      () =>
        new Promise<string | null>((complete) => {
          this.#pending = { fileName, retry, complete };
        }),
    );
    this.#queue = request;
    return request;
  }

  answer(password: string | null): void {
    const pending = this.#pending;
    if (!pending) return;
    this.#pending = null;
    pending.complete(password);
  }
}

export const passwordPrompt = new PasswordPrompt();

export const askPassword = (fileName: string, retry: boolean): Promise<string | null> =>
  passwordPrompt.ask(fileName, retry);
