// Serves pdf.js's character maps, standard fonts, decoders and colour profiles from our own
// origin: from node_modules while developing, and as files of the client build.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, normalize, sep } from 'node:path';

const BASE = '/pdfjs/';
const FOLDERS = ['cmaps', 'standard_fonts', 'wasm', 'iccs'];

function packageRoot() {
  const require = createRequire(import.meta.url);
  return dirname(require.resolve('pdfjs-dist/package.json'));
}

/**
 * Every file to publish, as [path under BASE, absolute source].
 * @returns {[string, string][]}
 */
export function pdfjsAssetFiles(root = packageRoot()) {
  /** @type {[string, string][]} */
  const files = [];
  for (const folder of FOLDERS) {
    for (const name of readdirSync(join(root, folder))) {
      const source = join(root, folder, name);
      if (statSync(source).isFile()) files.push([`${folder}/${name}`, source]);
    }
  }
  return files;
}

/** @returns {import('vite').Plugin} */
export function pdfjsAssets() {
  let ssr = false;
  return {
    name: 'juxtra-pdfjs-assets',
    configResolved(config) {
      ssr = Boolean(config.build.ssr);
    },
    configureServer(server) {
      const root = packageRoot();
      server.middlewares.use((req, res, next) => {
        const path = (req.url ?? '').split('?')[0];
        if (!path.startsWith(BASE)) return next();
        try {
          const relative = normalize(decodeURIComponent(path.slice(BASE.length)));
          const folder = relative.split(sep)[0];
          if (!FOLDERS.includes(folder) || relative.includes('..')) return next();
          const body = readFileSync(join(root, relative));
          res.setHeader('Content-Type', 'application/octet-stream');
          res.end(body);
        } catch {
          next();
        }
      });
    },
    generateBundle() {
      const client = this.environment ? this.environment.config.consumer === 'client' : !ssr;
      if (!client) return;
      for (const [path, source] of pdfjsAssetFiles()) {
        this.emitFile({
          type: 'asset',
          fileName: `${BASE.slice(1)}${path}`,
          source: readFileSync(source),
        });
      }
    },
  };
}
