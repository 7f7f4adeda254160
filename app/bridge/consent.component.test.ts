import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import ConsentDialog from './ConsentDialog.svelte';
import { ConversionConsent, LIBREOFFICE_DOWNLOAD_URL } from './consent.svelte';

const text = (el: Element | null) => el?.textContent?.replace(/\s+/g, ' ').trim();
const settle = async () => {
  await new Promise((r) => setTimeout(r, 0));
  flushSync();
};
const button = (label: string) =>
  [...document.querySelectorAll('button')].find((b) => text(b) === label)!;

let app: ReturnType<typeof mount> | undefined;
afterEach(() => {
  if (app) unmount(app);
  app = undefined;
  delete window.__JUXTRA_HOST__;
});

function setup() {
  window.__JUXTRA_HOST__ = { desktop: true, platform: 'linux', version: '1.0.0', invoke: vi.fn() };
  const consent = new ConversionConsent();
  const openExternal = vi.fn();
  app = mount(ConsentDialog, { target: document.body, props: { consent, openExternal } });
  return { consent, openExternal };
}

describe('conversion consent dialog', () => {
  it('shows the question for the pending file with its three buttons in order', async () => {
    const { consent } = setup();
    const answer = consent.ask('Angebot.docx');
    await settle();
    const dialog = document.querySelector('dialog')!;
    expect(dialog.open).toBe(true);
    expect(text(dialog.querySelector('h2'))).toBe('Upload this file to convert it?');
    expect(text(dialog.querySelector('p'))).toBe(
      "No Microsoft Office or LibreOffice was found on this computer, so Angebot.docx can't be " +
        'converted to PDF here. Install LibreOffice (free) to convert on this device, or send the ' +
        'file to the Juxtra conversion service, which deletes it as soon as the PDF comes back. ' +
        'PDFs and every other file type stay on this device.',
    );
    expect([...dialog.querySelectorAll('button')].map(text)).toEqual([
      'Install LibreOffice',
      'Cancel',
      'Upload and convert',
    ]);
    button('Upload and convert').click();
    await expect(answer).resolves.toBe(true);
    await settle();
    expect(dialog.open).toBe(false);
  });

  it('"Install LibreOffice" opens the download page and answers no; Escape answers no', async () => {
    const { consent, openExternal } = setup();
    const first = consent.ask('a.docx');
    const second = consent.ask('b.pptx');
    await settle();
    button('Install LibreOffice').click();
    await expect(first).resolves.toBe(false);
    expect(openExternal).toHaveBeenCalledWith(LIBREOFFICE_DOWNLOAD_URL);
    await settle();
    expect(text(document.querySelector('dialog p'))).toContain('so b.pptx can');
    document.querySelector('dialog')!.dispatchEvent(new Event('cancel', { cancelable: true }));
    await expect(second).resolves.toBe(false);
  });
});
