import { describe, expect, it } from 'vitest';
import table from '../../engine/text/tests/word_cases.json';
import { answerWordDiff, diff, loadWordEngine, type Hunk } from './word-engine';

interface WordCase {
  name: string;
  a: string[];
  b: string[];
  hunks: Hunk[];
}

const cases = (table as { cases: WordCase[] }).cases;

describe('word engine (WebAssembly)', () => {
  it.each(cases.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    await loadWordEngine();
    expect(diff(c.a, c.b)).toEqual(c.hunks);
  });

  it('loads once and reuses the engine', async () => {
    expect(await loadWordEngine()).toBe(await loadWordEngine());
  });

  it('maps equal strings to equal keys across both sides on a long input', async () => {
    const engine = await loadWordEngine();
    const a = Array.from({ length: 50000 }, (_, i) => (i % 7 === 0 ? `u${i}` : `w${i % 5}`));
    const b = a.slice();
    b[1234] = 'changed';
    b.splice(40000, 0, 'new');
    expect(engine.diff(a, b)).toEqual([
      { a0: 1234, a1: 1235, b0: 1234, b1: 1235 },
      { a0: 40000, a1: 40000, b0: 40000, b1: 40001 },
    ]);
  });

  it.each([
    ['a string', 'x y', ['x'], 'word diff: the original sequence must be an array of strings'],
    ['null', ['x'], null, 'word diff: the modified sequence must be an array of strings'],
    ['a number key', ['x', 1], ['x'], 'word diff: original[1] is not a string'],
  ])('rejects %s with a clear error', async (_what, a, b, message) => {
    const engine = await loadWordEngine();
    expect(() => engine.diff(a as string[], b as string[])).toThrow(message);
  });
});

describe('word diff worker request', () => {
  it('answers a request with the hunks', async () => {
    expect(await answerWordDiff({ a: ['x', 'y', 'z'], b: ['x', 'q', 'z'] })).toEqual({
      type: 'hunks',
      hunks: [{ a0: 1, a1: 2, b0: 1, b1: 2 }],
    });
  });

  it.each([
    ['no record', undefined, 'word diff: the request must be a record {a, b}'],
    [
      'a missing side',
      { a: ['x'] },
      'word diff: the modified sequence must be an array of strings',
    ],
  ])('answers %s with an error record', async (_what, request, message) => {
    expect(await answerWordDiff(request)).toEqual({ t: 'e', d: message });
  });
});
