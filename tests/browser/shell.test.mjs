// End-to-end tests of the view's shell in Chromium, against build/view served with the host's
// content security policy. Needs a fresh "npm run build".
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { openPage, SITE, startHarness } from './harness.mjs';

let harness;
let current;

before(async () => {
  harness = await startHarness();
});
after(async () => harness?.close());

async function open(options) {
  current = await openPage(harness, options);
  return current;
}

// Every test ends with no console error, no policy violation and no request to another origin.
afterEach(async () => {
  if (!current) return;
  const { context, problems, outside } = current;
  const violations = current.expectFailures ? [] : await current.violations().catch(() => []);
  current = undefined;
  await context.close();
  assert.deepEqual(violations, [], 'content security policy violations');
  if (!problems.expected) assert.deepEqual(problems, [], 'console errors');
  assert.deepEqual(
    outside.filter((u) => !outside.expected?.includes(u)),
    [],
    'requests off the machine',
  );
});

const rootAttr = (page, name) =>
  page.evaluate((n) => document.documentElement.getAttribute(n), name);
const cssVar = (page, name) =>
  page.evaluate((n) => getComputedStyle(document.documentElement).getPropertyValue(n).trim(), name);
const heading = (page) => page.locator('main h1').first().textContent();

describe('boot', () => {
  it('ships no inline script in any page', () => {
    const pages = readdirSync(SITE, { recursive: true }).filter((f) => f.endsWith('.html'));
    assert.ok(pages.length >= 50, `expected a page per route and locale, found ${pages.length}`);
    for (const file of pages) {
      const html = readFileSync(join(SITE, file), 'utf8');
      for (const tag of html.match(/<script\b[^>]*>/g) ?? []) {
        assert.match(tag, /\bsrc="\/[^"]+"/, `inline script in ${file}`);
      }
    }
  });

  it('starts under the policy, hydrates, and marks desktop mode only with the host', async () => {
    const { page, load } = await open();
    await load('/');
    assert.equal(await page.title(), 'Text — Juxtra');
    assert.equal(await rootAttr(page, 'data-desktop'), null);
    assert.equal(await page.locator('script:not([src])').count(), 0);
    await page.getByRole('button', { name: 'Switch to dark theme' }).click();
    assert.equal(await rootAttr(page, 'data-theme'), 'dark');

    const desktop = await open({ desktop: true });
    await desktop.load('/pdf/');
    assert.equal(await rootAttr(desktop.page, 'data-desktop'), '');
  });

  it('serves each locale with its language and direction', async () => {
    const { page, load } = await open();
    await load('/ar/');
    assert.equal(await rootAttr(page, 'lang'), 'ar');
    assert.equal(await rootAttr(page, 'dir'), 'rtl');
    await load('/de/csv/');
    assert.equal(await rootAttr(page, 'lang'), 'de');
    assert.equal(await page.title(), 'CSV — Juxtra');
    assert.equal(await page.locator('a[aria-current="page"]').textContent(), 'CSV');
  });
});

describe('tools', () => {
  it('switches tools by tab and by Ctrl+1 … Ctrl+5', async () => {
    const { page, load } = await open();
    await load('/');
    const tabs = page.getByRole('navigation', { name: 'Tools' }).getByRole('link');
    assert.deepEqual(await tabs.allTextContents(), ['Text', 'CSV', 'Excel', 'PDF', 'Image']);
    assert.deepEqual(await tabs.evaluateAll((links) => links.map((a) => a.title)), [
      'Text (Ctrl+1)',
      'CSV (Ctrl+2)',
      'Excel (Ctrl+3)',
      'PDF (Ctrl+4)',
      'Image (Ctrl+5)',
    ]);
    await page.evaluate(() => (window.__sameDocument = true));

    const expected = [
      ['4', '/pdf/', 'PDF — Juxtra'],
      ['2', '/csv/', 'CSV — Juxtra'],
      ['3', '/excel/', 'Excel — Juxtra'],
      ['5', '/image/', 'Image — Juxtra'],
      ['1', '/', 'Text — Juxtra'],
    ];
    for (const [key, path, title] of expected) {
      await page.keyboard.press(`Control+${key}`);
      await page.waitForURL(harness.url + path);
      assert.equal(await page.title(), title);
      assert.equal(await page.locator('a[aria-current="page"]').getAttribute('href'), path);
    }
    await page.keyboard.press('Control+6');
    await page.getByRole('link', { name: 'Image' }).click();
    await page.waitForURL(harness.url + '/image/');
    assert.equal(await heading(page), 'Compare images');
    // all of it without reloading the document
    assert.equal(await page.evaluate(() => window.__sameDocument), true);
  });

  it('keeps the locale when switching tools', async () => {
    const { page, load } = await open();
    await load('/ja/');
    await page.keyboard.press('Control+3');
    await page.waitForURL(harness.url + '/ja/excel/');
    assert.equal(await page.title(), 'Excel — Juxtra');
  });
});

describe('settings', () => {
  it('keeps the chosen theme across a reload', async () => {
    const { page, load } = await open();
    await load('/csv/');
    assert.equal(await cssVar(page, '--bg'), '#f4f5f7');
    await page.getByRole('button', { name: 'Switch to dark theme' }).click();
    assert.equal(await cssVar(page, '--bg'), '#0d111c');
    await page.reload();
    await page.waitForFunction(() => document.documentElement.hasAttribute('data-jx-ready'));
    assert.equal(await rootAttr(page, 'data-theme'), 'dark');
    assert.equal(await cssVar(page, '--bg'), '#0d111c');
    await page.getByRole('button', { name: 'Switch to light theme' }).click();
    assert.equal(await page.evaluate(() => localStorage.getItem('theme')), 'light');
  });

  it('follows a dark system with no stored theme', async () => {
    const { page, load } = await open({ colorScheme: 'dark' });
    await load('/');
    assert.equal(await rootAttr(page, 'data-theme'), null);
    assert.equal(await cssVar(page, '--panel'), '#161c2c');
    assert.equal(
      await page.locator('.jx-theme-switch').getAttribute('title'),
      'Switch to light theme',
    );
  });

  it('applies stored palettes before the page starts', async () => {
    const { page, load } = await open({ colorScheme: 'dark' });
    await load('/');
    await page.evaluate(() => {
      localStorage.setItem('diffPalette', 'custom');
      localStorage.setItem('diffColors', JSON.stringify({ del: '#112233', ins: '#AA5500' }));
    });
    await load('/pdf/');
    assert.equal(await rootAttr(page, 'data-diff-palette'), 'custom');
    assert.equal(await cssVar(page, '--del'), '#112233');
    assert.equal(await cssVar(page, '--ins-bg'), 'rgba(170, 85, 0, 0.28)');
    assert.match(await cssVar(page, '--del-ink'), /color-mix|rgb|color\(/);

    await page.evaluate(() => localStorage.setItem('diffPalette', 'cb'));
    await load('/pdf/');
    assert.equal(await cssVar(page, '--del'), '#f08a3c');
    assert.equal(await cssVar(page, '--ins'), '#4fa8e0');
  });
});

describe('navigation', () => {
  it('shows the error page for an unknown address', async () => {
    const { page, load } = await open();
    await load('/de/no-such-page/');
    assert.equal(await page.title(), 'Juxtra — Page Not Found');
    assert.equal(await heading(page), 'Page Not Found');
    assert.match(await page.locator('.jx-error-label').textContent(), /Error\s+404/);
    assert.equal(await page.locator('meta[name="robots"]').getAttribute('content'), 'noindex');
    assert.equal(await page.locator('a[aria-current="page"]').count(), 0);
    await page.getByRole('button', { name: 'Return Home' }).click();
    await page.waitForURL(harness.url + '/de/');
    assert.equal(await page.title(), 'Text — Juxtra');

    await load('/xx/pdf/');
    assert.equal(await heading(page), 'Page Not Found');
    await load('/ar/no-such-page/');
    assert.equal(await heading(page), 'Page Not Found');
    assert.equal(await rootAttr(page, 'dir'), 'rtl');
  });

  it('opens website pages in the system browser and stays on the tool (desktop)', async () => {
    const { page, load, hostCalls } = await open({ desktop: true });
    await load('/de/pdf/');
    await page.evaluate(() => {
      const add = (href) => {
        const a = document.createElement('a');
        a.href = href;
        a.textContent = href;
        document.querySelector('main').append(a, ' ');
      };
      ['/pricing/', '/code/', 'https://example.com/report', '/de/csv/'].forEach(add);
    });
    await page.getByRole('link', { name: '/pricing/' }).click();
    await page.getByRole('link', { name: '/code/' }).click();
    await page.getByRole('link', { name: 'https://example.com/report' }).click();
    await page.waitForTimeout(200);
    assert.equal(page.url(), harness.url + '/de/pdf/');
    assert.deepEqual(await hostCalls(), [
      { command: 'open_url', payload: { url: 'https://juxtra.app/pricing/' } },
      { command: 'open_url', payload: { url: 'https://juxtra.app/code/' } },
      { command: 'open_url', payload: { url: 'https://example.com/report' } },
    ]);
    await page.getByRole('link', { name: '/de/csv/' }).click();
    await page.waitForURL(harness.url + '/de/csv/');
  });

  it('opens website pages in a new browser window outside the desktop application', async () => {
    const session = await open();
    const { page, load, outside } = session;
    outside.expected = ['https://juxtra.app/pricing/'];
    await load('/');
    await page.evaluate(() => {
      const a = document.createElement('a');
      a.href = '/pricing/';
      a.textContent = 'Pricing';
      document.querySelector('main').append(a);
    });
    const popup = page.waitForEvent('popup');
    await page.getByRole('link', { name: 'Pricing' }).click();
    await popup;
    for (let i = 0; i < 50 && outside.length === 0; i++) await page.waitForTimeout(50);
    // The new window asked for the website (the test blocks it); the view stayed on its tool.
    assert.deepEqual([...outside], ['https://juxtra.app/pricing/']);
    assert.equal(page.url(), harness.url + '/');
    session.problems.expected = true; // the blocked popup logs its own load failure
  });

  it('offers the account menu and language submenu from the keyboard', async () => {
    const { page, load } = await open();
    await load('/pdf/?utm_source=menu#x');
    await page.getByRole('button', { name: 'Account' }).focus();
    await page.keyboard.press('Enter');
    const menu = page.getByRole('menu', { name: 'Account' });
    assert.deepEqual(
      (await menu.getByRole('menuitem').allTextContents()).map((t) =>
        t.replace(/\s+/g, ' ').trim(),
      ),
      ['Sign in', 'Language English ›', 'Help & website ↗'],
    );
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    const languages = page.getByRole('menu', { name: 'Language' }).getByRole('menuitemradio');
    assert.equal(await languages.count(), 10);
    const names = await languages.allTextContents();
    assert.ok(names.includes('Deutsch') && names.includes('日本語'), names.join(', '));
    assert.equal(
      await page.locator('[role="menuitemradio"][aria-checked="true"]').textContent(),
      'English',
    );
    await page.keyboard.press('ArrowDown'); // English -> العربية
    await page.keyboard.press('ArrowDown'); // -> Deutsch
    await page.keyboard.press('Enter');
    await page.waitForURL(harness.url + '/de/pdf/?utm_source=menu#x');
    await page.waitForFunction(() => document.documentElement.hasAttribute('data-jx-ready'));
    assert.equal(await rootAttr(page, 'lang'), 'de');
    await page.keyboard.press('Escape');
  });

  it('suppresses reload keys and the page context menu', async () => {
    const { page, load } = await open();
    await load('/csv/');
    await page.evaluate(() => (window.__sameDocument = true));
    await page.keyboard.press('F5');
    await page.keyboard.press('Control+r');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.__sameDocument), true);
    const prevented = await page.evaluate(() => {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      document.querySelector('main h1').dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.equal(prevented, true);
  });
});

describe('failed code modules', () => {
  // The route module of "/csv/", as named by the pre-rendered page.
  function csvNodeModule() {
    const html = readFileSync(join(SITE, 'csv/index.html'), 'utf8');
    const start = /<script src="([^"]+)"><\/script>/.exec(html.slice(html.indexOf('<body')))[1];
    const code = readFileSync(join(SITE, start), 'utf8');
    const id = /node_ids: \[\d+, (\d+)\]/.exec(code)[1];
    return new RegExp(`/_app/immutable/nodes/${id}\\.[^/]+\\.js$`);
  }

  async function failModule(session, times) {
    const pattern = csvNodeModule();
    let failures = 0;
    await session.page.route(pattern, (route) =>
      failures++ < times ? route.abort('failed') : route.continue(),
    );
    session.problems.expected = true; // failed loads are logged by the browser
  }

  it('recovers from one failed module load', async () => {
    const session = await open();
    await failModule(session, 1);
    await session.load('/');
    await session.page.keyboard.press('Control+2');
    await session.page.waitForURL(harness.url + '/csv/');
    await session.page.waitForFunction(() => document.title === 'CSV — Juxtra');
    // Whether the router's retry or the shell's one reload brought it back, the tool is shown.
    assert.equal(await heading(session.page), 'Compare CSV Files Online');
  });

  it('shows the error page when the reloaded page fails again', async () => {
    const session = await open();
    await failModule(session, 100);
    await session.load('/');
    await session.page.keyboard.press('Control+2');
    await session.page.waitForURL(harness.url + '/csv/');
    await session.page.waitForFunction(() => document.title === 'Juxtra — Something Went Wrong');
    assert.equal(await heading(session.page), 'Something Went Wrong');
  });
});
