/**
 * One tool's comments: local (kept in the persistent settings store under the tool's key) or
 * shared (kept on our server with a shared comparison). Shared changes show at once and are
 * undone when the server refuses them.
 */
import { readKey, writeKey, persistentStore, type KeyValueStore } from '../settings/storage';
import { toasts } from '../shell/toast.svelte';
import { apiPath, serverMessageOf, request as defaultRequest, type ApiRequest } from './api-client';
import { currentAuthor, type Author } from './author';
import {
  makeQuote,
  newCommentId,
  normaliseComment,
  normaliseComments,
  parseComments,
  type Anchor,
  type Comment,
  type DiffType,
} from './comment';
import { readSession } from './session';
import { commentTokens, type TokenMap } from './write-tokens';

export const POST_FAILED = 'Could not post that comment.';
export const EDIT_FAILED = 'Could not save that edit.';
export const DELETE_FAILED = 'Could not delete that comment.';

/** A new place for a comment, or the news that its place is gone. */
export type AnchorUpdate = { id: string; anchor: Anchor } | { id: string; detached: true };

export interface CommentStoreOptions {
  /** Storage key of the tool's local comments ("textdiff:annotations", …). */
  key: string;
  diffType: DiffType;
  request?: ApiRequest;
  tokens?: TokenMap;
  storage?: () => KeyValueStore | null;
  author?: () => Author;
  /** The signed-in user's id, or null. */
  userId?: () => string | null;
  now?: () => number;
}

export class CommentStore {
  readonly key: string;
  readonly diffType: DiffType;
  #annotations = $state.raw<Comment[]>([]);
  #shareId = $state<string | null>(null);
  /** Set by the tool; shows errors (an error toast unless the tool says otherwise). */
  onError: (message: string) => void = (message) => toasts.show(message, 'error');

  #request: ApiRequest;
  #tokens: TokenMap;
  #storage: () => KeyValueStore | null;
  #author: () => Author;
  #userId: () => string | null;
  #now: () => number;

  constructor(options: CommentStoreOptions) {
    this.key = options.key;
    this.diffType = options.diffType;
    this.#request = options.request ?? defaultRequest;
    this.#tokens = options.tokens ?? commentTokens;
    this.#storage = options.storage ?? persistentStore;
    this.#author = options.author ?? currentAuthor;
    this.#userId = options.userId ?? (() => readSession()?.id ?? null);
    this.#now = options.now ?? Date.now;
    this.#annotations = this.#readLocal();
  }

  get annotations(): Comment[] {
    return this.#annotations;
  }

  get shareId(): string | null {
    return this.#shareId;
  }

  get scope(): 'shared' | 'local' {
    return this.#shareId ? 'shared' : 'local';
  }

  /** Clearing would lose comments kept only on this computer. */
  get clearLosesComments(): boolean {
    return this.scope === 'local' && this.#annotations.length > 0;
  }

  /** Shared mode with the comparison's stored comments. */
  connect(id: string, comments: unknown): void {
    this.#shareId = id;
    this.#annotations = normaliseComments(comments, this.#now());
  }

  /** Shared mode keeping the current comments (they were just uploaded with the comparison). */
  attach(id: string): void {
    this.#shareId = id;
  }

  /** Back to the local comments. */
  disconnect(): void {
    this.#shareId = null;
    this.#annotations = this.#readLocal();
  }

  canEdit(comment: Comment): boolean {
    if (this.scope === 'local') return true;
    const userId = this.#userId();
    if (userId && comment.authorId === userId) return true;
    return this.#tokens.get(comment.id) !== undefined;
  }

  replaceAll(comments: unknown): void {
    this.#set(normaliseComments(comments, this.#now()));
  }

  /** Adds a comment at a place; null when the text is blank or the server refused it. */
  async add(anchor: Anchor, text: string, quote?: string): Promise<Comment | null> {
    if (!text.trim()) return null;
    const author = this.#author();
    const now = this.#now();
    const comment: Comment = {
      id: newCommentId(undefined, now),
      diffType: this.diffType,
      anchor: { ...anchor },
      authorId: author.id,
      authorName: author.name,
      text,
      createdAt: now,
      updatedAt: now,
      detached: false,
    };
    if (author.avatar) comment.authorAvatar = author.avatar;
    const cut = makeQuote(quote);
    if (cut) comment.quote = cut;
    this.#set([...this.#annotations, comment]);
    const shareId = this.#shareId;
    if (!shareId) return comment;
    try {
      const reply = await this.#request<{ annotation?: unknown; writeToken?: unknown }>(
        apiPath('files', shareId, 'annotations'),
        {
          method: 'POST',
          body: {
            id: comment.id,
            diffType: comment.diffType,
            anchor: comment.anchor,
            quote: comment.quote ?? '',
            text: comment.text,
            createdAt: comment.createdAt,
            authorName: comment.authorName,
          },
        },
      );
      if (typeof reply.writeToken === 'string') this.#tokens.set(comment.id, reply.writeToken);
      const stored = normaliseComment(reply.annotation, now);
      const merged: Comment = stored
        ? { ...comment, ...stored, id: comment.id, authorId: stored.authorId ?? comment.authorId }
        : comment;
      if (this.#shareId === shareId) {
        this.#set(this.#annotations.map((c) => (c.id === comment.id ? merged : c)));
      }
      return merged;
    } catch (error) {
      if (this.#shareId === shareId) {
        this.#set(this.#annotations.filter((c) => c.id !== comment.id));
      }
      this.onError(serverMessageOf(error, POST_FAILED));
      return null;
    }
  }

  /** Changes a comment's text; false when the server refused (the old text is back). */
  async update(id: string, text: string): Promise<boolean> {
    const old = this.#annotations.find((c) => c.id === id);
    if (!old || !text.trim()) return false;
    const edited: Comment = { ...old, text, updatedAt: this.#now() };
    this.#set(this.#annotations.map((c) => (c.id === id ? edited : c)));
    const shareId = this.#shareId;
    if (!shareId) return true;
    try {
      const reply = await this.#request<{ annotation?: unknown }>(
        apiPath('files', shareId, 'annotations', id),
        { method: 'PATCH', body: { text, writeToken: this.#tokens.get(id) ?? '' } },
      );
      const stored = normaliseComment(reply.annotation);
      if (stored && this.#shareId === shareId) {
        const merged = { ...edited, text: stored.text, updatedAt: stored.updatedAt };
        this.#set(this.#annotations.map((c) => (c.id === id ? merged : c)));
      }
      return true;
    } catch (error) {
      if (this.#shareId === shareId) {
        this.#set(this.#annotations.map((c) => (c.id === id ? old : c)));
      }
      this.onError(serverMessageOf(error, EDIT_FAILED));
      return false;
    }
  }

  /** Deletes a comment; false when the server refused (the comment is back in its place). */
  async remove(id: string): Promise<boolean> {
    const index = this.#annotations.findIndex((c) => c.id === id);
    if (index < 0) return false;
    const old = this.#annotations[index];
    this.#set(this.#annotations.filter((c) => c.id !== id));
    const shareId = this.#shareId;
    if (!shareId) return true;
    try {
      await this.#request(apiPath('files', shareId, 'annotations', id), {
        method: 'DELETE',
        body: { writeToken: this.#tokens.get(id) ?? '' },
      });
      this.#tokens.forget(id);
      return true;
    } catch (error) {
      if (this.#shareId === shareId && !this.#annotations.some((c) => c.id === id)) {
        const list = [...this.#annotations];
        list.splice(Math.min(index, list.length), 0, old);
        this.#set(list);
      }
      this.onError(serverMessageOf(error, DELETE_FAILED));
      return false;
    }
  }

  /** Re-attaches comments after the inputs changed, or marks them as having lost their place. */
  applyAnchorUpdates(updates: readonly AnchorUpdate[]): void {
    if (updates.length === 0) return;
    // eslint-disable-next-line svelte/prefer-svelte-reactivity -- a local lookup, not state
    const byId = new Map(updates.map((u) => [u.id, u]));
    let changed = false;
    const next = this.#annotations.map((c) => {
      const update = byId.get(c.id);
      if (!update) return c;
      changed = true;
      return 'anchor' in update
        ? { ...c, anchor: { ...update.anchor }, detached: false }
        : { ...c, detached: true };
    });
    if (changed) this.#set(next);
  }

  clear(): void {
    this.#set([]);
  }

  #set(list: Comment[]): void {
    this.#annotations = list;
    if (this.scope === 'local') writeKey(this.key, JSON.stringify(list), this.#storage());
  }

  #readLocal(): Comment[] {
    return parseComments(readKey(this.key, this.#storage()));
  }
}

/** Storage keys of the tools' local comments. */
export const commentKeyOf = (tool: DiffType): string =>
  tool === 'text' ? 'textdiff:annotations' : `${tool}diff:annotations`;

export const createCommentStore = (
  diffType: DiffType,
  options: Partial<CommentStoreOptions> = {},
) => new CommentStore({ key: commentKeyOf(diffType), diffType, ...options });
