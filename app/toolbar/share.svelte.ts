/** The shared comparison a tool page shows: opening links, saving, and the "id" in the address. */
import { isDesktop } from '../bridge/host';
import { shareSiteUrl } from '../shell/config';
import { toasts } from '../shell/toast.svelte';
import {
  apiPath,
  messageOf,
  request as defaultRequest,
  statusOf,
  type ApiRequest,
} from './api-client';
import { normaliseComments, type Comment } from './comment';
import type { CommentStore } from './comment-store.svelte';
import type { ExpiryCode } from './expiry';
import { refusalFor, type ToolName } from './share-tool';
import { commentTokens, shareTokens, type TokenMap } from './write-tokens';

export const EXPIRED_TEXT = 'That link has expired or no longer exists.';
export const OPEN_FAILED = 'That link could not be opened.';

/** What a tool shares: both sides and how to show them again. */
export interface ShareContent {
  language: string;
  original: string;
  modified: string;
  expires: ExpiryCode;
  pathname: string;
  title?: string;
  originalFilename?: string;
  modifiedFilename?: string;
  [field: string]: unknown;
}

/** A stored comparison as the server returns it, comments already read. */
export interface SharedComparison extends Omit<ShareContent, 'expires' | 'language'> {
  slug: string;
  language?: string;
  expires?: string;
  annotations: Comment[];
}

export interface ShareDeps {
  request?: ApiRequest;
  shareTokens?: TokenMap;
  commentTokens?: TokenMap;
  /** The page address. */
  location?: () => URL;
  /** Writes the address without a navigation. */
  replaceUrl?: (url: URL) => void;
  desktop?: () => boolean;
  siteUrl?: () => string;
  showError?: (message: string) => void;
}

function defaultReplaceUrl(url: URL): void {
  // The router's own shallow replace keeps its history state intact.
  import('$app/navigation')
    .then(({ replaceState }) => replaceState(url, {}))
    .catch(() => history.replaceState(history.state, '', url));
}

export class ShareState {
  id = $state<string | null>(null);
  /** Opened from somebody's link: saving makes a new share instead of changing theirs. */
  fromLink = $state(false);
  loading = $state(false);
  error = $state<string | null>(null);

  #request: ApiRequest;
  #shareTokens: TokenMap;
  #commentTokens: TokenMap;
  #location: () => URL;
  #replaceUrl: (url: URL) => void;
  #desktop: () => boolean;
  #siteUrl: () => string;
  #showError: (message: string) => void;

  constructor(deps: ShareDeps = {}) {
    this.#request = deps.request ?? defaultRequest;
    this.#shareTokens = deps.shareTokens ?? shareTokens;
    this.#commentTokens = deps.commentTokens ?? commentTokens;
    // eslint-disable-next-line svelte/prefer-svelte-reactivity -- a fresh copy per read
    this.#location = deps.location ?? (() => new URL(location.href));
    this.#replaceUrl = deps.replaceUrl ?? defaultReplaceUrl;
    this.#desktop = deps.desktop ?? isDesktop;
    this.#siteUrl = deps.siteUrl ?? (() => shareSiteUrl());
    this.#showError = deps.showError ?? ((message) => toasts.show(message, 'error'));
  }

  /** The address's "id" query parameter. */
  idFromUrl(): string | null {
    return this.#location().searchParams.get('id') || null;
  }

  /** The share id, but none for a comparison opened from somebody's link. */
  get updatableId(): string | null {
    return this.fromLink ? null : this.id;
  }

  /**
   * Loads a shared comparison and hands it to the tool, which shows both sides and connects its
   * comment store. False when it could not be opened or belongs to another tool.
   */
  async open(
    id: string,
    apply: (comparison: SharedComparison) => void | Promise<void>,
    tool: ToolName,
  ): Promise<boolean> {
    this.loading = true;
    this.error = null;
    let file: Record<string, unknown>;
    try {
      const reply = await this.#request<{ file?: Record<string, unknown> }>(apiPath('files', id));
      file = reply.file && typeof reply.file === 'object' ? reply.file : {};
    } catch (error) {
      const message = statusOf(error) === 404 ? EXPIRED_TEXT : messageOf(error, OPEN_FAILED);
      this.#fail(message);
      return false;
    } finally {
      this.loading = false;
    }
    const refusal = refusalFor(file.language, tool);
    if (refusal) {
      this.#fail(refusal);
      return false;
    }
    this.id = id;
    this.fromLink = true;
    const comparison = {
      ...file,
      slug: typeof file.slug === 'string' ? file.slug : id,
      original: typeof file.original === 'string' ? file.original : '',
      modified: typeof file.modified === 'string' ? file.modified : '',
      pathname: typeof file.pathname === 'string' ? file.pathname : '',
      annotations: normaliseComments(file.annotations),
    } as SharedComparison;
    await apply(comparison);
    return true;
  }

  /** Takes on a share id this page already knows (from its history), e.g. to update it later. */
  adopt(id: string): void {
    this.id = id;
    this.fromLink = false;
    this.error = null;
    this.#writeId(id);
  }

  /**
   * Saves the comparison online and returns its link: updates our own share, or creates a new
   * one when there is none, it is gone, or it is somebody else's.
   */
  async save(content: ShareContent, store: CommentStore): Promise<string> {
    const earlier = this.id;
    const updatable = this.updatableId;
    let reply: Record<string, unknown> | null = null;
    if (updatable) {
      try {
        reply = await this.#request(apiPath('files', updatable), {
          method: 'PUT',
          body: { ...content, writeToken: this.#shareTokens.get(updatable) ?? '' },
        });
      } catch (error) {
        const status = statusOf(error);
        if (status !== 404 && status !== 403) throw error;
      }
    }
    if (!reply) {
      // Comments go along only with a first share; a replacement starts without any.
      const comments = earlier ? [] : store.annotations;
      reply = await this.#request('/files/', {
        method: 'POST',
        body: comments.length > 0 ? { ...content, annotations: comments } : content,
      });
    }
    const id = String(reply.slug || reply._id || '');
    if (!id) throw new Error('Could not save.');
    if (typeof reply.writeToken === 'string' && reply.writeToken) {
      this.#shareTokens.set(id, reply.writeToken);
    }
    this.#commentTokens.merge(reply.annotationTokens);
    this.id = id;
    this.error = null;
    this.#writeId(id);
    if (earlier && id !== earlier) {
      this.fromLink = false;
      store.connect(id, []);
    } else {
      store.attach(id);
    }
    return this.link(id);
  }

  /** The address others open: this page with "?id=", on the site's address inside the desktop. */
  link(id: string): string {
    const here = this.#location();
    const base = this.#desktop() ? this.#siteUrl().replace(/\/+$/, '') : here.origin;
    return `${base}${here.pathname}?id=${encodeURIComponent(id)}`;
  }

  /** Forgets the share and removes "id" from the address. */
  reset(): void {
    this.id = null;
    this.fromLink = false;
    this.error = null;
    const url = this.#location();
    if (url.searchParams.has('id')) {
      url.searchParams.delete('id');
      this.#replaceUrl(url);
    }
  }

  /** Forgets the share and returns the comment store to its local comments. */
  detach(store: CommentStore): void {
    this.reset();
    store.disconnect();
  }

  #writeId(id: string): void {
    const url = this.#location();
    url.searchParams.set('id', id);
    this.#replaceUrl(url);
  }

  #fail(message: string): void {
    this.error = message;
    this.#showError(message);
  }
}
