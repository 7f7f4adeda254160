import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const BOOT_SCRIPT_NAME = 'jx-boot.js';
export const BOOT_SCRIPT_SOURCE = fileURLToPath(new URL('../boot.js', import.meta.url));

/**
 * Serves the pre-paint boot script during development. The production build copies the same
 * file next to the pages (see externalize-scripts.mjs).
 * @returns {import('vite').Plugin}
 */
export function bootScriptPlugin() {
  return {
    name: 'jx-boot-script',
    apply: 'serve',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        if (req.url?.split('?')[0] !== `/${BOOT_SCRIPT_NAME}`) return next();
        res.setHeader('Content-Type', 'text/javascript; charset=utf-8');
        res.setHeader('Cache-Control', 'no-store');
        res.end(readFileSync(BOOT_SCRIPT_SOURCE));
      });
    },
  };
}
