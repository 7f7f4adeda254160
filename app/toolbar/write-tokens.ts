/** Write tokens the server handed to this computer, kept as a JSON map id → token. */
import { readKey, writeKey, type KeyValueStore, persistentStore } from '../settings/storage';

export const COMMENT_TOKENS_KEY = 'jx:comment-tokens';
export const SHARE_TOKENS_KEY = 'jx:share-tokens';

export class TokenMap {
  constructor(
    readonly key: string,
    private readonly store: () => KeyValueStore | null = persistentStore,
  ) {}

  /** A malformed value reads as empty. */
  all(): Record<string, string> {
    const raw = readKey(this.key, this.store());
    if (!raw) return {};
    try {
      const parsed: unknown = JSON.parse(raw);
      if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return {};
      const out: Record<string, string> = {};
      for (const [id, token] of Object.entries(parsed)) {
        if (typeof token === 'string') out[id] = token;
      }
      return out;
    } catch {
      return {};
    }
  }

  get(id: string): string | undefined {
    const all = this.all();
    return Object.hasOwn(all, id) ? all[id] : undefined;
  }

  merge(tokens: unknown): void {
    if (!tokens || typeof tokens !== 'object') return;
    const entries = Object.entries(tokens).filter(([, t]) => typeof t === 'string' && t);
    if (entries.length === 0) return;
    writeKey(
      this.key,
      JSON.stringify({ ...this.all(), ...Object.fromEntries(entries) }),
      this.store(),
    );
  }

  set(id: string, token: string): void {
    this.merge({ [id]: token });
  }

  forget(id: string): void {
    const all = this.all();
    if (!Object.hasOwn(all, id)) return;
    delete all[id];
    writeKey(this.key, JSON.stringify(all), this.store());
  }
}

export const commentTokens = new TokenMap(COMMENT_TOKENS_KEY);
export const shareTokens = new TokenMap(SHARE_TOKENS_KEY);
