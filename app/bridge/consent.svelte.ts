/**
 * Consent to send a document to the conversion service. Questions are asked one at a time in
 * arrival order; once granted, consent holds until the view reloads.
 */
import { isDesktop } from './host';

export interface PendingQuestion {
  fileName: string;
  complete: (choice: boolean) => void;
}

export class ConversionConsent {
  #pending = $state<PendingQuestion | null>(null);
  #granted = false;
  #queue: Promise<unknown> = Promise.resolve();

  get pending(): PendingQuestion | null {
    return this.#pending;
  }

  get granted(): boolean {
    return this.#granted;
  }

  ask(fileName: string): Promise<boolean> {
    if (!isDesktop() || this.#granted) return Promise.resolve(true);
    const question = this.#queue.then(() => {
      if (this.#granted) return true;
      return new Promise<boolean>((complete) => {
        this.#pending = { fileName, complete };
      });
    });
    this.#queue = question;
    return question;
  }

  answer(choice: boolean): void {
    const pending = this.#pending;
    if (!pending) return;
    this.#pending = null;
    if (choice) this.#granted = true;
    pending.complete(choice);
  }
}

export const consent = new ConversionConsent();

export const LIBREOFFICE_DOWNLOAD_URL =
  'https://www.libreoffice.org/download/download-libreoffice/';
