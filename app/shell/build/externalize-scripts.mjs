// Post-build step for the static site: the pages must run under a policy that refuses inline
// scripts ("script-src 'self' 'wasm-unsafe-eval'"). Each page's inline start-up script is moved
// into its own content-hashed file, and the pre-paint boot script is copied next to the pages.
//
// Usage: node app/shell/build/externalize-scripts.mjs <site folder>
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import { BOOT_SCRIPT_NAME, BOOT_SCRIPT_SOURCE } from './boot-plugin.js';

const START_DIR = '_app/immutable/start';
const INLINE_SCRIPT = /<script>([\s\S]*?)<\/script>/g;
const START_CALL = 'kit.start(app, element,';

/**
 * The page was pre-rendered for `ownPath`. The host answers unknown paths with the root page, so
 * when the address differs the page is not hydrated; the router renders the address instead
 * (usually its error page).
 */
function startWrapper(ownPath) {
  return `function __jx_start(kit, app, element, hydrate) {
  var path = location.pathname;
  if (path.charAt(path.length - 1) !== '/') path += '/';
  if (path !== ${JSON.stringify(ownPath)}) {
    element.textContent = '';
    return kit.start(app, element);
  }
  return kit.start(app, element, hydrate);
}
`;
}

export function externalizePage(html, ownPath) {
  const files = [];
  const out = html.replace(INLINE_SCRIPT, (_tag, body) => {
    if (!body.includes(START_CALL)) {
      throw new Error(`unexpected inline script in the page for ${ownPath}`);
    }
    const code = startWrapper(ownPath) + body.trim().replace(START_CALL, '__jx_start(kit, app, element,') + '\n';
    const hash = createHash('sha256').update(code).digest('base64url').slice(0, 12);
    const name = `${START_DIR}/${hash}.js`;
    files.push({ name, code });
    return `<script src="/${name}"></script>`;
  });
  // Anything still inline (other than data blocks) would be refused by the policy.
  for (const tag of out.match(/<script\b[^>]*>/g) ?? []) {
    if (!/\bsrc=/.test(tag) && !/type="application\/(ld\+)?json"/.test(tag)) {
      throw new Error(`inline script left in the page for ${ownPath}: ${tag}`);
    }
  }
  if (/\son[a-z]+\s*=\s*["']/i.test(out.replace(/<script[\s\S]*?<\/script>/g, ''))) {
    throw new Error(`inline event handler attribute in the page for ${ownPath}`);
  }
  return { html: out, files };
}

function pagesIn(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && entry.name.endsWith('.html'))
    .map((entry) => join(entry.parentPath, entry.name));
}

/** "de/pdf/index.html" -> "/de/pdf/"; "index.html" -> "/". */
export function pagePath(site, file) {
  const rel = relative(site, file).split(sep).join('/');
  return '/' + rel.replace(/(^|\/)index\.html$/, '$1').replace(/\.html$/, '/');
}

function main(site) {
  if (!site) throw new Error('usage: externalize-scripts.mjs <site folder>');
  mkdirSync(join(site, START_DIR), { recursive: true });
  let pages = 0;
  for (const file of pagesIn(site)) {
    const { html, files } = externalizePage(readFileSync(file, 'utf8'), pagePath(site, file));
    for (const { name, code } of files) writeFileSync(join(site, name), code);
    writeFileSync(file, html);
    pages++;
  }
  copyFileSync(BOOT_SCRIPT_SOURCE, join(site, BOOT_SCRIPT_NAME));
  console.log(`externalize-scripts: ${pages} pages, boot script ${BOOT_SCRIPT_NAME}`);
}

if (import.meta.url === `file://${process.argv[1]}`) main(process.argv[2]);
