/** Calls to our API server: JSON in, JSON out, one error type with the status. */
import { config } from '../shell/config';
import { readSession } from './session';

export const UNREACHABLE_TEXT =
  "Can't reach the Juxtra server. Check your connection and try again.";

export class ApiError extends Error {
  constructor(
    message: string,
    /** HTTP status; 0 when the request could not be sent. */
    readonly status: number,
    /** The reply's own `message`, when it carried one. */
    readonly serverMessage?: string,
  ) {
    super(message);
    this.name = 'ApiError';
  }
}

export interface RequestOptions {
  method?: string;
  /** Sent as JSON. */
  body?: unknown;
  headers?: Record<string, string>;
  signal?: AbortSignal;
}

export interface ApiClientDeps {
  baseUrl?: () => string;
  fetch?: typeof fetch;
  /** The signed-in user's token, if any. */
  token?: () => string | undefined;
}

export type ApiBody = Record<string, unknown> & { success: true };

export function createApiClient(deps: ApiClientDeps = {}) {
  const baseUrl = deps.baseUrl ?? (() => config.PUBLIC_API_URL);
  const token = deps.token ?? (() => readSession()?.token);

  return async function request<T extends object = ApiBody>(
    path: string,
    options: RequestOptions = {},
  ): Promise<T & ApiBody> {
    const headers: Record<string, string> = { 'Content-Type': 'application/json' };
    const bearer = token();
    if (bearer) headers.Authorization = `Bearer ${bearer}`;
    Object.assign(headers, options.headers);
    const doFetch = deps.fetch ?? globalThis.fetch;
    let response: Response;
    try {
      response = await doFetch(baseUrl() + path, {
        method: options.method ?? 'GET',
        headers,
        body: options.body === undefined ? undefined : JSON.stringify(options.body),
        signal: options.signal,
      });
    } catch (error) {
      if ((error as Error)?.name === 'AbortError') throw error;
      throw new ApiError(UNREACHABLE_TEXT, 0);
    }
    let body: Record<string, unknown> | null = null;
    try {
      const parsed: unknown = await response.json();
      if (parsed && typeof parsed === 'object') body = parsed as Record<string, unknown>;
    } catch {
      body = null;
    }
    if (!response.ok || body?.success !== true) {
      const server =
        typeof body?.message === 'string' && body.message.trim() ? body.message : undefined;
      throw new ApiError(server ?? `Request to ${path} failed`, response.status, server);
    }
    return body as T & ApiBody;
  };
}

export type ApiRequest = ReturnType<typeof createApiClient>;

export const request: ApiRequest = createApiClient();

/** The status of a failed call (0 when unreachable or not an API failure). */
export const statusOf = (error: unknown): number => (error instanceof ApiError ? error.status : 0);

/** The error's own message, or the fallback text. */
export function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** The server's own message (or the unreachable text), else the fallback. */
export function serverMessageOf(error: unknown, fallback: string): string {
  if (!(error instanceof ApiError)) return fallback;
  return error.status === 0 ? error.message : (error.serverMessage ?? fallback);
}

/** "/files/{id}/…" with each part URI-component encoded. */
export const apiPath = (...parts: string[]): string =>
  '/' + parts.map((p) => encodeURIComponent(p)).join('/') + '/';
