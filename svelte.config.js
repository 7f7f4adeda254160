import adapter from '@sveltejs/adapter-static';
import { vitePreprocess } from '@sveltejs/vite-plugin-svelte';
import { LOCALES } from './app/shell/locales.js';

const TOOL_PATHS = ['/', '/csv/', '/excel/', '/pdf/', '/image/'];
const OTHER_PATHS = ['/account/', '/account/login/'];

const LOCALE_PREFIX = new RegExp(
  `^/(${LOCALES.filter((l) => l.code !== 'en')
    .map((l) => l.code)
    .join('|')})(?=/)`,
);

// Every route is pre-rendered once per locale: "/pdf/", "/de/pdf/", ...
const entries = [...TOOL_PATHS, ...OTHER_PATHS].flatMap((path) =>
  LOCALES.map(({ code }) => (code === 'en' ? path : `/${code}${path}`)),
);

/** @type {import('@sveltejs/kit').Config} */
const config = {
  preprocess: vitePreprocess(),
  kit: {
    adapter: adapter({ pages: 'build/view', assets: 'build/view', strict: true }),
    files: {
      routes: 'app/routes',
      lib: 'app',
      appTemplate: 'app/shell/app.html',
      errorTemplate: 'app/shell/error.html',
      assets: 'resources/static',
      hooks: {
        client: 'app/shell/hooks.client',
        server: 'app/shell/hooks.server',
        universal: 'app/shell/hooks',
      },
      serviceWorker: 'app/shell/service-worker',
    },
    // Absolute asset paths: the start-up script is moved into an external file after the build,
    // where relative imports would resolve against the script's own address.
    paths: { relative: false },
    prerender: {
      entries,
      // Links to the product's website (pricing, blog, ...) are not part of this build; the
      // navigation guard opens them in the system browser. Any other broken link fails the build.
      handleHttpError: ({ path, status, message }) => {
        const bare = path.replace(LOCALE_PREFIX, '');
        const inView = TOOL_PATHS.includes(bare) || bare.startsWith('/account/');
        if (status === 404 && !inView && !bare.startsWith('/_app/')) return;
        throw new Error(message);
      },
      handleMissingId: 'ignore',
    },
    output: { preloadStrategy: 'modulepreload' },
    version: { pollInterval: 0 },
  },
};

export default config;
