/** The signed-in user as the account pages store it under "user". */
import { KEY_USER } from '../settings/keys';
import { readKey } from '../settings/storage';

export interface SessionUser {
  id: string | null;
  email?: string;
  displayName?: string;
  picture?: string;
  token?: string;
}

const text = (v: unknown) => (typeof v === 'string' && v.trim() ? v.trim() : undefined);

/** Null when signed out or the record is unreadable. */
export function readSession(raw: string | null = readKey(KEY_USER)): SessionUser | null {
  if (!raw) return null;
  let record: Record<string, unknown>;
  try {
    record = JSON.parse(raw) as Record<string, unknown>;
  } catch {
    return null;
  }
  if (!record || typeof record !== 'object') return null;
  const inner = (record.user && typeof record.user === 'object' ? record.user : record) as Record<
    string,
    unknown
  >;
  const id = text(inner.id) ?? text(inner._id) ?? text(inner.userId) ?? null;
  const email = text(inner.email);
  if (!id && !email) return null;
  return {
    id,
    email,
    displayName: text(inner.displayName) ?? text(inner.name),
    picture: text(inner.picture) ?? text(inner.avatar),
    token: text(record.token) ?? text(record.accessToken) ?? text(inner.token),
  };
}
