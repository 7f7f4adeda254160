import { describe, expect, it } from 'vitest';
import { memoryStore } from './test-fakes';
import { TokenMap } from './write-tokens';

describe('write tokens', () => {
  it.each(['{oops', '[1,2]', '"text"', 'null', '42'])(
    'reads the malformed value %s as empty',
    (raw) => {
      const store = memoryStore({ 'jx:comment-tokens': raw });
      const tokens = new TokenMap('jx:comment-tokens', () => store);
      expect(tokens.all()).toEqual({});
      tokens.set('c1', 'tok');
      expect(JSON.parse(store.data.get('jx:comment-tokens')!)).toEqual({ c1: 'tok' });
    },
  );

  it('merges, skips non-text tokens and forgets', () => {
    const store = memoryStore({ k: JSON.stringify({ a: '1', bad: 5 }) });
    const tokens = new TokenMap('k', () => store);
    tokens.merge({ b: '2', c: null });
    expect(tokens.all()).toEqual({ a: '1', b: '2' });
    tokens.forget('a');
    expect(tokens.get('a')).toBeUndefined();
    expect(tokens.get('b')).toBe('2');
    expect(tokens.get('constructor')).toBeUndefined();
  });
});
