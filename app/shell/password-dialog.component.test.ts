import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it } from 'vitest';
import PasswordDialog from './PasswordDialog.svelte';
import { PasswordPrompt } from './password-prompt.svelte';

const text = (el: Element | null) => el?.textContent?.replace(/\s+/g, ' ').trim();
const settle = async () => {
  await new Promise((r) => setTimeout(r, 0));
  flushSync();
};
const button = (label: string) =>
  [...document.querySelectorAll('button')].find((b) => text(b) === label)!;
const dialog = () => document.querySelector('dialog')!;
const field = () => document.querySelector<HTMLInputElement>('input[name="pdf-password"]')!;
const type = (value: string) => {
  field().value = value;
  field().dispatchEvent(new Event('input', { bubbles: true }));
  flushSync();
};

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
});

function setup() {
  const prompt = new PasswordPrompt();
  app = mount(PasswordDialog, { target: document.body, props: { prompt } });
  return prompt;
}

describe('password dialog', () => {
  it('shows queued requests one after the other, each with an empty field', async () => {
    const prompt = setup();
    const first = prompt.ask('Budget.xlsx', false);
    const second = prompt.ask('Forecast.xlsx', false);
    await settle();
    expect(dialog().open).toBe(true);
    expect(text(dialog().querySelector('h2'))).toBe('Password required');
    expect(text(document.getElementById('jx-password-text'))).toBe(
      'Budget.xlsx is protected. Enter its password to open it.',
    );
    expect(text(dialog().querySelector('label'))).toBe('Password');
    expect(field().type).toBe('password');
    expect(field().getAttribute('autocomplete')).toBe('off');
    expect(text(dialog().querySelector('.jx-password-note'))).toBe(
      'The password stays in this browser tab. It is not uploaded or saved.',
    );
    expect([...dialog().querySelectorAll('button')].map(text)).toEqual(['Cancel', 'Open']);

    type('first secret');
    button('Open').click();
    await expect(first).resolves.toBe('first secret');
    await settle();
    expect(dialog().open).toBe(true);
    expect(text(document.getElementById('jx-password-text'))).toContain('Forecast.xlsx');
    expect(field().value).toBe('');
    button('Cancel').click();
    await expect(second).resolves.toBeNull();
    await settle();
    expect(dialog().open).toBe(false);
  });

  it('keeps Open disabled while the field is empty', async () => {
    const prompt = setup();
    void prompt.ask('a.docx', false);
    await settle();
    expect(button('Open').disabled).toBe(true);
    type('x');
    expect(button('Open').disabled).toBe(false);
    type('');
    expect(button('Open').disabled).toBe(true);
  });

  it('shows the retry alert and marks the field only on a retry', async () => {
    const prompt = setup();
    const first = prompt.ask('a.docx', false);
    await settle();
    expect(dialog().querySelector('[role="alert"]')).toBeNull();
    expect(field().classList.contains('jx-wrong')).toBe(false);
    type('wrong');
    button('Open').click();
    await first;
    void prompt.ask('a.docx', true);
    await settle();
    expect(text(dialog().querySelector('[role="alert"]'))).toBe(
      'That password is not correct. Try again.',
    );
    expect(field().classList.contains('jx-wrong')).toBe(true);
    expect(field().value).toBe('');
  });

  it('answers nothing on Escape', async () => {
    const prompt = setup();
    const answer = prompt.ask('a.docx', false);
    await settle();
    type('typed but not sent');
    dialog().dispatchEvent(new Event('cancel', { cancelable: true }));
    await expect(answer).resolves.toBeNull();
  });
});
