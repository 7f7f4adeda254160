import { describe, expect, it } from 'vitest';
import { detectLanguage, LANGUAGES, languageOfFileName } from './languages';

describe('languageOfFileName', () => {
  it.each([
    ['app.JSX', 'javascript'],
    ['types.d.ts', 'typescript'],
    ['index.htm', 'html'],
    ['notes.txt', 'plaintext'],
    ['ci.yml', 'yaml'],
    ['Program.cs', 'csharp'],
    ['run.sh', 'shell'],
    // no "." : the whole name is looked up
    ['json', 'json'],
    ['Makefile', null],
    ['archive.tar.gz', null],
    ['trailing.', null],
  ])('%s → %s', (name, language) => {
    expect(languageOfFileName(name)).toBe(language);
  });
});

describe('detectLanguage', () => {
  const wellFormed = (t: string) => !t.includes('<bad');
  it.each([
    ['both JSON', ' {"a":1}\n', '[1, 2]', 'json'],
    ['one side not JSON', '{"a":1}', '{a:1}', null],
    ['XML', '<?xml version="1.0"?><r/>', '<r><x/></r>', 'xml'],
    ['HTML is not XML', '<!DOCTYPE html><p/>', '<r/>', null],
    ['html root is not XML', '<html lang="en"></html>', '<r/>', null],
    ['htmlx is a word of its own', '<htmlx/>', '<r/>', 'xml'],
    ['malformed XML', '<r/>', '<bad>', null],
    ['blank side', '   ', '{}', null],
    ['plain words', 'hello', 'world', null],
  ])('%s', (_, a, b, expected) => {
    expect(detectLanguage(a, b, wellFormed)).toBe(expected);
  });
});

it('offers 39 languages, plain text among them and "word" not', () => {
  const ids = LANGUAGES.map((l) => l.id);
  expect(ids).toHaveLength(39);
  expect(new Set(ids).size).toBe(39);
  expect(ids).toContain('plaintext');
  expect(ids).not.toContain('word');
});
