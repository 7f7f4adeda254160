// The worker's side of streamed "diff" requests: slices are handed to the
// stream that is taking them in, or kept until their request starts.

import type { PackedIntake } from './packed-intake';
import type { SliceMessage } from './table-engine';

interface OpenStream {
  id: number;
  take(message: SliceMessage): void;
  abandon(): void;
}

export class SliceRouter {
  /** Slices that came before their request started, by its id. */
  private readonly early = new Map<number, SliceMessage[]>();
  private open: OpenStream | null = null;
  /** Id of the last stream started: slices of older ones are dropped. */
  private started = 0;

  deliver(message: SliceMessage): void {
    if (this.open?.id === message.id) this.open.take(message);
    else if (message.id > this.started) {
      const list = this.early.get(message.id);
      if (list) list.push(message);
      else this.early.set(message.id, [message]);
    }
  }

  /** A newer "diff" came: the open stream will never be completed. */
  abandonOpen(): void {
    this.open?.abandon();
  }

  /** Drops the slices of requests that will not run. */
  forget(ids: number[]): void {
    for (const id of ids) this.early.delete(id);
  }

  /**
   * Takes the slices of request `id` into `intake` until it is complete;
   * resolves with null then, or with why the stream failed.
   */
  run(id: number, intake: PackedIntake): Promise<string | null> {
    this.started = Math.max(this.started, id);
    for (const older of [...this.early.keys()]) if (older < id) this.early.delete(older);
    let failure: string | null = null;
    const take = (message: SliceMessage) => {
      if (failure !== null) return;
      try {
        failure = intake.add(message.table, message.slice);
      } catch (e) {
        failure = e instanceof Error ? e.message : String(e);
      }
    };
    for (const message of this.early.get(id) ?? []) take(message);
    this.early.delete(id);
    if (failure !== null || intake.complete) return Promise.resolve(failure);
    return new Promise((done) => {
      const finish = () => {
        this.open = null;
        done(failure);
      };
      this.open = {
        id,
        take: (message) => {
          take(message);
          if (failure !== null || intake.complete) finish();
        },
        abandon: () => {
          failure ??= 'superseded before all its rows came';
          finish();
        },
      };
    });
  }
}
