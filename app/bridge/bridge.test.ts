// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toasts } from '../shell/toast.svelte';
import { ConversionConsent } from './consent.svelte';
import { convertLocally, NoLocalConverterError } from './convert';
import { invoke, isDesktop, type JuxtraHost } from './host';
import { desktopLinks, externalLinkTarget } from './link-rule';
import { openUrl } from './open-url';
import { downloadBlob, exportPageUrl, saveBlobDesktop } from './save';

type Handler = (payload: unknown, headers?: Record<string, string>) => unknown;

/** Stand-in for the object the desktop host injects. */
function installHost(commands: Record<string, Handler>) {
  const calls: { command: string; payload: unknown; headers?: Record<string, string> }[] = [];
  const host: JuxtraHost = Object.freeze({
    desktop: true,
    platform: 'linux',
    version: '1.0.0',
    async invoke(command: string, payload?: unknown, headers?: Record<string, string>) {
      calls.push({ command, payload, headers });
      const handler = commands[command];
      if (!handler) throw new Error(`unknown command: ${command}`);
      return handler(payload, headers);
    },
  }) as JuxtraHost;
  window.__JUXTRA_HOST__ = host;
  return calls;
}

const flush = () => new Promise((r) => setTimeout(r, 0));

beforeEach(() => toasts.clear());
afterEach(() => {
  delete window.__JUXTRA_HOST__;
  vi.restoreAllMocks();
});

describe('desktop detection and invoke', () => {
  it('is desktop only while the host object is present', async () => {
    expect(isDesktop()).toBe(false);
    await expect(invoke('save_file')).rejects.toThrow(/desktop/);
    installHost({ detect_converter: () => ['libreoffice'] });
    expect(isDesktop()).toBe(true);
    await expect(invoke('detect_converter')).resolves.toEqual(['libreoffice']);
  });
});

describe('saveBlobDesktop', () => {
  it('sends the bytes with the URI-encoded name and offers Show in folder', async () => {
    const calls = installHost({
      save_file: () => '/home/u/Documents/Vergleich – Übersicht.pdf',
      reveal_saved: () => {
        throw new Error('ServiceUnknown');
      },
    });
    await saveBlobDesktop(new Blob(['%PDF-1.7']), 'Vergleich – Übersicht.pdf');

    expect(calls[0].command).toBe('save_file');
    expect(calls[0].headers).toEqual({
      'x-file-name': 'Vergleich%20%E2%80%93%20%C3%9Cbersicht.pdf',
    });
    expect(new TextDecoder().decode(calls[0].payload as Uint8Array)).toBe('%PDF-1.7');

    const toast = toasts.current!;
    expect(toast).toMatchObject({
      text: 'Saved to /home/u/Documents/Vergleich – Übersicht.pdf',
      type: 'success',
      duration: 8000,
    });
    expect(toast.action?.label).toBe('Show in folder');
    toasts.runAction();
    await flush();
    expect(calls[1]).toMatchObject({
      command: 'reveal_saved',
      payload: { path: '/home/u/Documents/Vergleich – Übersicht.pdf' },
    });
    expect(toasts.current).toBeNull(); // the failed reveal shows nothing
  });

  it('shows nothing when the user cancels the dialog', async () => {
    installHost({ save_file: () => null });
    await saveBlobDesktop(new Blob(['x']), 'a.txt');
    expect(toasts.current).toBeNull();
  });

  it('reports a failed save with the host text', async () => {
    installHost({
      save_file: () => {
        throw new Error('Permission denied: /root/a.txt');
      },
    });
    await saveBlobDesktop(new Blob(['x']), 'a.txt');
    expect(toasts.current).toMatchObject({
      text: 'Could not save the file. Permission denied: /root/a.txt',
      type: 'error',
      duration: 10000,
    });
  });

  it('downloadBlob uses the host in desktop mode', async () => {
    const calls = installHost({ save_file: () => '/tmp/r.csv' });
    downloadBlob(new Blob(['a,b']), 'r.csv');
    await flush();
    await flush();
    expect(calls.map((c) => c.command)).toEqual(['save_file']);
    expect(exportPageUrl()).toBeUndefined();
  });

  it('downloadBlob downloads in a browser, and exports name the page address', () => {
    const clicked: { name: string; href: string }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push({ name: this.download, href: this.href });
    });
    downloadBlob(new Blob(['a,b']), 'comparison.csv');
    expect(clicked).toHaveLength(1);
    expect(clicked[0].name).toBe('comparison.csv');
    expect(clicked[0].href).toMatch(/^blob:/);
    expect(exportPageUrl()).toBe(location.href);
  });
});

describe('convertLocally', () => {
  const file = (name: string) => new File([new Uint8Array([1, 2, 3])], name);

  it('returns the PDF bytes and names the file in the header', async () => {
    const calls = installHost({ convert_to_pdf: () => new Uint8Array([37, 80, 68, 70]) });
    const pdf = await convertLocally(file('Angebot ä.docx'));
    expect(Array.from(pdf)).toEqual([37, 80, 68, 70]);
    expect(calls[0].headers).toEqual({ 'x-file-name': 'Angebot%20%C3%A4.docx' });
    expect(Array.from(calls[0].payload as Uint8Array)).toEqual([1, 2, 3]);
  });

  it.each([
    ['no-converter: no Word or LibreOffice found', NoLocalConverterError],
    ['LibreOffice timed out after 90 seconds', Error],
  ])('host error %j raises %s', async (text, type) => {
    installHost({
      convert_to_pdf: () => {
        throw new Error(text);
      },
    });
    const error = await convertLocally(file('a.pptx')).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(type);
    expect((error as Error).message).toBe(text);
    if (type === Error) expect(error).not.toBeInstanceOf(NoLocalConverterError);
  });
});

describe('conversion consent', () => {
  it('answers yes at once outside the desktop application', async () => {
    const consent = new ConversionConsent();
    await expect(consent.ask('a.docx')).resolves.toBe(true);
    expect(consent.pending).toBeNull();
  });

  it('asks one question at a time; after "Upload and convert" the next does not ask', async () => {
    installHost({});
    const consent = new ConversionConsent();
    const first = consent.ask('a.docx');
    const second = consent.ask('b.docx');
    await flush();
    expect(consent.pending?.fileName).toBe('a.docx');
    consent.answer(true);
    await expect(first).resolves.toBe(true);
    await expect(second).resolves.toBe(true);
    expect(consent.pending).toBeNull();
    await expect(consent.ask('c.docx')).resolves.toBe(true);
  });

  it('after "Cancel" the second question is shown', async () => {
    installHost({});
    const consent = new ConversionConsent();
    const first = consent.ask('a.docx');
    const second = consent.ask('b.docx');
    await flush();
    consent.answer(false);
    await expect(first).resolves.toBe(false);
    await flush();
    expect(consent.pending?.fileName).toBe('b.docx');
    consent.answer(false);
    await expect(second).resolves.toBe(false);
    expect(consent.granted).toBe(false);
  });
});

describe('opening addresses', () => {
  it('asks the host in desktop mode and the browser otherwise', async () => {
    const opened = vi.spyOn(window, 'open').mockImplementation(() => null);
    await openUrl('https://juxtra.app/pricing');
    expect(opened).toHaveBeenCalledWith('https://juxtra.app/pricing', '_blank', expect.any(String));

    const calls = installHost({ open_url: () => null });
    await openUrl('mailto:team@juxtra.app');
    await openUrl('https://example.com', 'firefox');
    expect(calls.map((c) => c.payload)).toEqual([
      { url: 'mailto:team@juxtra.app' },
      { url: 'https://example.com', with: 'firefox' },
    ]);
    expect(opened).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['https://example.com/a', 'https://example.com/a'],
    ['http://example.com/', 'http://example.com/'],
    ['mailto:a@b.c', 'mailto:a@b.c'],
    ['/pricing/', null],
    ['app://localhost/pdf/', null],
    ['#top', null],
    ['tel:123', null],
    ['javascript:alert(1)', null],
  ])('link %s opens externally as %j', (href, expected) => {
    expect(externalLinkTarget(href, 'app://localhost/pdf/')).toBe(expected);
  });

  it('cancels a primary click on an outside link and leaves other clicks alone', () => {
    document.body.innerHTML =
      '<div id="root"><a id="out" href="https://example.com/"><span id="inner">x</span></a>' +
      '<a id="in" href="/csv/">c</a></div>';
    const opened: string[] = [];
    const rule = desktopLinks(document.getElementById('root')!, {
      openExternal: (url) => opened.push(url),
      enabled: true,
    });
    let cancelled = false;
    // Runs after the rule (which listens in the capture phase); stops happy-dom navigating.
    const record = (event: Event) => {
      cancelled = event.defaultPrevented;
      event.preventDefault();
    };
    window.addEventListener('click', record);
    const click = (id: string, init: MouseEventInit = {}) => {
      const event = new MouseEvent('click', {
        bubbles: true,
        cancelable: true,
        button: 0,
        ...init,
      });
      document.getElementById(id)!.dispatchEvent(event);
      return cancelled;
    };
    try {
      expect(click('inner')).toBe(true);
      expect(click('in')).toBe(false);
      expect(click('out', { button: 1 })).toBe(false);
      expect(opened).toEqual(['https://example.com/']);
      rule?.update?.({ openExternal: (url) => opened.push(url), enabled: false });
      expect(click('inner')).toBe(false);
    } finally {
      window.removeEventListener('click', record);
      rule?.destroy?.();
    }
  });
});
