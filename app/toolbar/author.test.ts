import { describe, expect, it } from 'vitest';
import { authorOf } from './author';
import { readSession } from './session';

describe('current author', () => {
  it.each([
    ['signed out', null, { id: null, name: 'Guest', initials: 'G' }],
    [
      'a display name',
      { user: { id: 'u1', email: 'ada@x.org', displayName: 'Ada King Lovelace' } },
      { id: 'u1', name: 'Ada King Lovelace', initials: 'AL' },
    ],
    [
      'a one-word name',
      { user: { id: 'u2', displayName: 'grace' } },
      { name: 'grace', initials: 'GR' },
    ],
    [
      'only an e-mail',
      { user: { id: 'u3', email: 'linus@kernel.org' } },
      { name: 'linus', initials: 'LI' },
    ],
    [
      'an e-mail without a local part',
      { user: { id: 'u4', email: '@kernel.org' } },
      { name: 'You', initials: 'YO' },
    ],
  ])('%s', (_, record, expected) => {
    const user = readSession(record ? JSON.stringify(record) : null);
    expect(authorOf(user)).toMatchObject(expected);
  });

  it('reads the session token and treats a broken record as signed out', () => {
    expect(
      readSession(JSON.stringify({ token: 't0k', user: { id: 'u', email: 'a@b.c' } }))?.token,
    ).toBe('t0k');
    expect(readSession('{broken')).toBeNull();
  });
});
