import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it } from 'vitest';
import { reactiveProps } from '../../toolbar/test-props.svelte';
import { defaultTuning } from '../diff/tuning';
import TextOptions from './TextOptions.svelte';

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

function mountOptions(tuningSupported = true) {
  const props = reactiveProps({
    wordWrap: 'on' as 'on' | 'off',
    trimWhitespace: true,
    showMoves: false,
    tuning: { ...defaultTuning },
    tuningSupported,
  });
  app = mount(TextOptions, { target: document.body, props });
  flushSync();
  return props;
}

const field = () => document.querySelector<HTMLInputElement>('input[name="ignore-pattern"]')!;

function type(text: string) {
  field().value = text;
  field().dispatchEvent(new Event('input', { bubbles: true }));
  flushSync();
}

describe('text options', () => {
  it('takes a pattern only while it compiles, keeping the last valid one in force', () => {
    const props = mountOptions();
    const seen: string[] = [];
    for (const step of ['\\d', '\\d+:(', '\\d+:(\\d', '\\d+:(\\d\\d)']) {
      type(step);
      seen.push(props.tuning.ignorePattern);
      const invalid = field().getAttribute('aria-invalid') === 'true';
      expect(invalid, step).toBe(!!document.querySelector('[role="alert"]'));
    }
    expect(seen).toEqual(['\\d', '\\d', '\\d', '\\d+:(\\d\\d)']);
    type('(');
    expect(document.querySelector('[role="alert"]')?.textContent).toBe(
      'Not a valid regular expression',
    );
    expect(field().value).toBe('(');
    type('');
    expect(props.tuning.ignorePattern).toBe('');
  });

  it('sets the tuning and the other options from their controls', () => {
    const props = mountOptions();
    const click = (selector: string) =>
      (document.querySelector(selector) as HTMLInputElement).click();
    click('input[name="ignore-case"]');
    click('input[name="ignore-quote-style"]');
    click('input[name="highlight-level"][value="words"]');
    click('input[name="word-wrap"]');
    click('input[name="trim-whitespace"]');
    click('input[name="show-moves"]');
    flushSync();
    expect(props.tuning).toEqual({
      ...defaultTuning,
      ignoreCase: true,
      ignoreQuoteStyle: true,
      wordLevel: true,
    });
    expect([props.wordWrap, props.trimWhitespace, props.showMoves]).toEqual(['off', false, true]);
  });

  it('disables the three tuning controls when tuning is not supported', () => {
    mountOptions(false);
    const disabled = (name: string) =>
      document.querySelector<HTMLInputElement>(`input[name="${name}"]`)!.disabled;
    expect(['ignore-case', 'ignore-quote-style', 'ignore-pattern'].map(disabled)).toEqual([
      true,
      true,
      true,
    ]);
    expect(disabled('show-moves')).toBe(false);
  });
});
