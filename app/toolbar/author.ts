/** The author new comments are written by. */
import { GUEST_NAME } from './comment';
import { readSession, type SessionUser } from './session';

export interface Author {
  id: string | null;
  name: string;
  initials: string;
  avatar?: string;
}

export function initialsOf(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return '?';
  if (words.length === 1) return Array.from(words[0]).slice(0, 2).join('').toUpperCase();
  const first = Array.from(words[0])[0];
  const last = Array.from(words[words.length - 1])[0];
  return (first + last).toUpperCase();
}

export function authorOf(user: SessionUser | null): Author {
  if (!user) return { id: null, name: GUEST_NAME, initials: 'G' };
  const name = user.displayName || user.email?.split('@')[0] || 'You';
  const author: Author = { id: user.id, name, initials: initialsOf(name) };
  if (user.picture) author.avatar = user.picture;
  return author;
}

export const currentAuthor = (): Author => authorOf(readSession());
