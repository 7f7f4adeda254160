import { describe, expect, it } from 'vitest';
import { defaultTuning } from '../diff/tuning';
import { isUsablePattern, optionsChanged, type TextOptions } from './options';

const defaults: TextOptions = {
  wordWrap: 'on',
  trimWhitespace: true,
  showMoves: false,
  tuning: { ...defaultTuning },
};

describe('text options', () => {
  it.each<[string, Partial<TextOptions>]>([
    ['word wrap off', { wordWrap: 'off' }],
    ['trim off', { trimWhitespace: false }],
    ['moves', { showMoves: true }],
    ['ignore case', { tuning: { ...defaultTuning, ignoreCase: true } }],
    ['quotes', { tuning: { ...defaultTuning, ignoreQuoteStyle: true } }],
    ['words', { tuning: { ...defaultTuning, wordLevel: true } }],
    ['pattern', { tuning: { ...defaultTuning, ignorePattern: 'x' } }],
  ])('shows the dot for %s', (_, change) => {
    expect(optionsChanged({ ...defaults, ...change })).toBe(true);
  });

  it('shows no dot at the defaults', () => expect(optionsChanged(defaults)).toBe(false));

  it.each([
    ['', true],
    ['\\d+:\\d\\d', true],
    ['(\\d+', false],
    ['(', false],
    ['[a-', false],
  ])('pattern %j usable: %s', (pattern, usable) => {
    expect(isUsablePattern(pattern)).toBe(usable);
  });
});
