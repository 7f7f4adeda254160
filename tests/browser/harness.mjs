// Shared set-up of the browser tests: the built view served like the host serves it, with "/v1/"
// handed to a real juxtra-server, Debian's Chromium driven by playwright-core, and a record of
// everything a page must not do.
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { startApiServer } from './api-server.mjs';
import { serve } from './serve.mjs';

export const SITE = resolve(process.env.JX_VIEW_DIR ?? 'build/view');
const CHROMIUM = process.env.JX_CHROMIUM ?? '/usr/bin/chromium';
const ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
];

export async function startHarness() {
  if (!existsSync(join(SITE, 'index.html'))) {
    throw new Error(`${SITE}/index.html is missing: run "npm run build" first`);
  }
  let api;
  const { server, url } = await serve(SITE, 0, { api: () => api.url });
  try {
    // The view's pages and the API share the view's origin, as on the product's site.
    api = await startApiServer(SITE, url);
  } catch (error) {
    await new Promise((done) => server.close(done));
    throw error;
  }
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
  return {
    url,
    apiUrl: api.url,
    browser,
    async close() {
      await browser.close();
      server.closeAllConnections?.();
      await new Promise((done) => server.close(done));
      await api.stop();
    },
  };
}

/** Stand-in for the object the desktop host injects at document start. */
function fakeHost() {
  const calls = [];
  Object.defineProperty(window, '__hostCalls', { value: calls });
  window.__JUXTRA_HOST__ = Object.freeze({
    desktop: true,
    platform: 'linux',
    version: '1.0.0',
    invoke: async (command, payload) => {
      calls.push({ command, payload });
      return null;
    },
  });
}

function watchPolicy() {
  const seen = [];
  Object.defineProperty(window, '__cspViolations', { value: seen });
  document.addEventListener('securitypolicyviolation', (e) =>
    seen.push(`${e.violatedDirective} ${e.blockedURI}`),
  );
}

/**
 * A fresh browser context and page. `problems` collects console errors, page errors and policy
 * violations; `outside` collects every request to another origin (each is aborted).
 */
export async function openPage(harness, { desktop = false, colorScheme = 'light' } = {}) {
  const context = await harness.browser.newContext({
    viewport: { width: 1280, height: 800 },
    colorScheme,
    serviceWorkers: 'block',
  });
  const origin = new URL(harness.url).origin;
  const outside = [];
  const problems = [];
  await context.route('**/*', (route) => {
    const target = route.request().url();
    if (new URL(target).origin === origin) return route.continue();
    outside.push(target);
    return route.abort('blockedbyclient');
  });
  await context.addInitScript(watchPolicy);
  if (desktop) await context.addInitScript(fakeHost);
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  return {
    context,
    page,
    outside,
    problems,
    /** Loads a path of the view and waits until the router has started. */
    async load(path) {
      await page.goto(harness.url + path);
      await page.waitForFunction(() => document.documentElement.hasAttribute('data-jx-ready'));
    },
    async violations() {
      return page.evaluate(() => [...window.__cspViolations]);
    },
    async hostCalls() {
      return page.evaluate(() => window.__hostCalls.map((c) => ({ ...c })));
    },
  };
}
