import { existsSync, readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { loadSample, SAMPLE_LANGUAGES, sampleLanguageFor, sampleUrl } from './samples';

const file = (url: string) => `resources/static${url}`;

describe('sample pairs', () => {
  it.each([
    ['python', 'python'],
    ['word', 'plaintext'],
    ['kotlin', 'javascript'],
    ['plaintext', 'plaintext'],
  ])('%s uses the %s pair', (language, pair) => {
    expect(sampleLanguageFor(language)).toBe(pair);
  });

  it('has a differing original and modified file for every listed language', () => {
    for (const language of SAMPLE_LANGUAGES) {
      const [a, b] = (['original', 'modified'] as const).map((side) => {
        const path = file(sampleUrl(language, side));
        expect(existsSync(path), path).toBe(true);
        return readFileSync(path, 'utf8');
      });
      expect(a.trim(), language).not.toBe('');
      expect(a, language).not.toBe(b);
    }
  });

  it('loads a pair through fetch and fails on a missing file', async () => {
    const served = (url: string) =>
      Promise.resolve(
        existsSync(file(url))
          ? new Response(readFileSync(file(url), 'utf8'))
          : new Response('', { status: 404 }),
      );
    const pair = await loadSample('scala', served as typeof fetch);
    expect(pair.language).toBe('javascript');
    expect(pair.original).toContain('function total');
    const missing = () => Promise.resolve(new Response('', { status: 404 }));
    await expect(loadSample('go', missing as typeof fetch)).rejects.toThrow(/sample/);
  });
});
