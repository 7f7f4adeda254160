import { describe, expect, it } from 'vitest';
import type { Comment } from '../../toolbar/comment';
import { fromHistory, fromShared, historyRecordOf, shareContentOf } from './saved-content';

const base = {
  original: 'a',
  modified: 'b',
  language: 'json',
  originalFileName: '',
  modifiedFileName: 'new.json',
};

describe('share content', () => {
  it('carries names and title only when present', () => {
    expect(shareContentOf(base, 'w', '/', '')).toEqual({
      language: 'json',
      original: 'a',
      modified: 'b',
      expires: 'w',
      pathname: '/',
      modifiedFilename: 'new.json',
    });
    expect(
      shareContentOf({ ...base, originalFileName: 'old.json' }, 'n', '/de/', 'T'),
    ).toMatchObject({ title: 'T', originalFilename: 'old.json', pathname: '/de/', expires: 'n' });
  });

  it.each([
    [{ language: 'yaml' }, 'yaml'],
    [{}, 'plaintext'],
    [{ language: 'klingon' }, 'plaintext'],
  ])('reads the language of %o as %s', (extra, language) => {
    expect(fromShared({ original: 'x', modified: 'y', ...extra }).language).toBe(language);
  });

  it('round-trips through the server fields', () => {
    const content = shareContentOf({ ...base, originalFileName: 'o' }, 'w', '/', '');
    expect(fromShared(content)).toEqual({ ...base, originalFileName: 'o' });
    expect(fromShared({ original: 5, modified: null })).toMatchObject({
      original: '',
      modified: '',
    });
  });
});

describe('history record', () => {
  const comment = { id: 'c1', text: 'hi' } as Comment;

  it('keeps the id when known, names when set, and the comments', () => {
    const record = historyRecordOf(base, [comment], 'text-1');
    expect(record).toEqual({
      id: 'text-1',
      modifiedFileName: 'new.json',
      data: { original: 'a', modified: 'b', language: 'json', annotations: [comment] },
    });
    expect('id' in historyRecordOf(base, [], undefined)).toBe(false);
  });

  it('reads a record back, with plain text for a missing language', () => {
    const back = fromHistory({
      ...historyRecordOf(base, [], 'x'),
      data: { original: 'a', modified: 'b' },
    });
    expect(back).toEqual({ ...base, language: 'plaintext' });
  });
});
