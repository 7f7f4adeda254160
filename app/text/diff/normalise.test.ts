import { describe, expect, it } from 'vitest';
import {
  linesEqualUnderPattern,
  MASK_CHAR,
  needsNormalisation,
  normalise,
  patternKey,
} from './normalise';
import {
  compilePattern,
  PATTERN_CACHE_LIMIT,
  patternCacheSize,
  patternValid,
} from './pattern-cache';
import { defaultTuning, type TuningRecord } from './tuning';

const tune = (t: Partial<TuningRecord>): TuningRecord => ({ ...defaultTuning, ...t });
const TIME = '\\d+:\\d\\d';
const M = MASK_CHAR;

describe('normalise', () => {
  it.each([
    ['ignore case', tune({ ignoreCase: true }), 'Hello World', 'hello world'],
    [
      'quote and dash style',
      tune({ ignoreQuoteStyle: true }),
      '\u201CQuoted\u201D \u2013 it\u2019s \u00ABfine\u00BB\u00A0\u2212x',
      '"Quoted" - it\'s "fine" -x',
    ],
    [
      'pattern masks each match',
      tune({ ignorePattern: TIME }),
      'at 10:30 and 9:45',
      `at ${M.repeat(5)} and ${M.repeat(4)}`,
    ],
    [
      'pattern never spans lines',
      tune({ ignorePattern: 'a\\sb' }),
      'a\nb a b',
      `a\nb ${M.repeat(3)}`,
    ],
    [
      'pattern keeps a line-ending CR',
      tune({ ignorePattern: '\\s+$' }),
      'x  \r\ny',
      `x${M.repeat(3)}\ny`,
    ],
    [
      'pattern on first, last and empty lines',
      tune({ ignorePattern: '\\d' }),
      '1\nx\n\n2\n',
      `${M}\nx\n\n${M}\n`,
    ],
    ['empty matches change nothing', tune({ ignorePattern: 'z*' }), 'abc', 'abc'],
    [
      'pattern is case-sensitive before case folding',
      tune({ ignorePattern: 'ID', ignoreCase: true }),
      'ID id',
      `${M}${M} id`,
    ],
    ['invalid pattern is no pattern', tune({ ignorePattern: '(' }), 'a(b', 'a(b'],
    [
      'dotted capital I keeps its length',
      tune({ ignoreCase: true }),
      '\u0130STANBUL',
      '\u0130stanbul',
    ],
    [
      'final sigma folds like sigma',
      tune({ ignoreCase: true }),
      '\u039F\u0394\u039F\u03A3 \u03BF\u03B4\u03BF\u03C2',
      '\u03BF\u03B4\u03BF\u03C3 \u03BF\u03B4\u03BF\u03C3',
    ],
    [
      'astral letters lower-case in place',
      tune({ ignoreCase: true }),
      '\u{10400}A\u{1F600}',
      '\u{10428}a\u{1F600}',
    ],
  ])('%s', (_name, tuning, input, expected) => {
    expect(normalise(input, tuning)).toBe(expected);
  });

  it('keeps the length of any text, astral characters included', () => {
    const alphabet = [
      'a',
      'Z',
      '\u0130',
      '\u03A3',
      '\u00DF',
      '\u1E9E',
      '\u2013',
      '\u201C',
      '\u00A0',
      '\r',
      '\n',
      ' ',
      '1',
      ':',
      '\u{10400}',
      '\u{1D400}',
      '\u{1F600}',
      '\u{1E900}',
      '\uD800',
      '\uDC00',
      'fi',
      '\uFB01',
    ];
    let seed = 7;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
    const all = tune({
      ignoreCase: true,
      ignoreQuoteStyle: true,
      ignorePattern: '[a-z]+\\d?|\u{1F600}',
    });
    for (let round = 0; round < 400; round++) {
      let text = '';
      const n = Math.floor(next() * 40);
      for (let i = 0; i < n; i++) text += alphabet[Math.floor(next() * alphabet.length)];
      for (const t of [all, tune({ ignoreCase: true }), tune({ ignorePattern: '.' })]) {
        const out = normalise(text, t);
        expect(out.length, JSON.stringify(text)).toBe(text.length);
        expect(out.split('\n').map((l) => l.length)).toEqual(text.split('\n').map((l) => l.length));
      }
    }
  });
});

describe('pattern keys', () => {
  it.each([
    ['times deleted', TIME, 'Meeting at 10:30 today', 'Meeting at 9:45 today', true],
    ['other words still differ', TIME, 'Meeting at 10:30 today', 'Meeting at 9:45 tomorrow', false],
    ['trailing CR ignored', TIME, 'at 10:30\r', 'at 9:45', true],
    ['no pattern: never equal', '', 'same', 'same', false],
    ['invalid pattern: never equal', '(', 'same', 'same', false],
  ])('%s', (_name, ignorePattern, a, b, equal) => {
    expect(linesEqualUnderPattern(tune({ ignorePattern }), a, b)).toBe(equal);
  });

  it('applies case and quote folding after deleting matches', () => {
    const t = tune({ ignorePattern: TIME, ignoreCase: true, ignoreQuoteStyle: true });
    expect(patternKey('\u201CAt\u201D 10:30\r', t)).toBe('"at" ');
  });
});

describe('needs normalisation', () => {
  it.each([
    [defaultTuning, false],
    [tune({ wordLevel: true }), false],
    [tune({ ignorePattern: '(' }), false],
    [tune({ ignorePattern: TIME }), true],
    [tune({ ignoreCase: true }), true],
    [tune({ ignoreQuoteStyle: true }), true],
  ])('%o → %s', (tuning, expected) => {
    expect(needsNormalisation(tuning)).toBe(expected);
  });
});

describe('pattern cache', () => {
  it('compiles with the global flag only and reports invalid patterns', () => {
    expect(compilePattern('a.b')?.flags).toBe('g');
    expect(compilePattern('(')).toBeNull();
    expect(patternValid('(')).toBe(false);
    expect(patternValid('')).toBe(true);
    expect(patternValid('[a-z]+')).toBe(true);
  });

  it('never holds more than its limit, and keeps answering after it empties', () => {
    for (let i = 0; i < PATTERN_CACHE_LIMIT * 3; i++) {
      compilePattern(`x{${i}}`);
      expect(patternCacheSize()).toBeLessThanOrEqual(PATTERN_CACHE_LIMIT);
    }
    expect(compilePattern('x{1}')?.source).toBe('x{1}');
    expect(compilePattern('[')).toBeNull();
  });

  it('gives the same answer after a shared expression was used', () => {
    const t = tune({ ignorePattern: '\\d' });
    expect(normalise('a1b2', t)).toBe(`a${M}b${M}`);
    expect(normalise('c3', t)).toBe(`c${M}`);
  });
});
