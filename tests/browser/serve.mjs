// Static server for the built view that behaves like the desktop host's resource serving:
// the same content security policy, and the same fallbacks for paths that name no file
// (path + ".html", then path + "/index.html", then "index.html").
//
// Usage: node tests/browser/serve.mjs [site folder] [port]   (port 0 picks a free one)
import { createServer, request } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

export const CSP = [
  "base-uri 'self'",
  "connect-src 'self' ipc: http://ipc.localhost blob: data: http://127.0.0.1:8787",
  "default-src 'self'",
  "font-src 'self' data:",
  "form-action 'self'",
  "frame-src 'none'",
  "img-src 'self' data: blob: https://*.googleusercontent.com",
  "media-src 'self' blob:",
  "object-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self' 'unsafe-inline'",
  "worker-src 'self' blob:",
].join('; ');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.webp': 'image/webp',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.pdf': 'application/pdf',
  '.gz': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
};

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

async function locate(root, pathname) {
  const rel = normalize(decodeURIComponent(pathname))
    .replace(/^(\.\.[/\\])+/, '')
    .replace(/^[/\\]+/, '');
  const base = join(root, rel);
  if (!base.startsWith(root)) return join(root, 'index.html');
  const candidates = rel === '' ? ['index.html'] : [rel, `${rel}.html`, join(rel, 'index.html')];
  for (const candidate of candidates) {
    const full = join(root, candidate);
    if (full.startsWith(root) && (await isFile(full))) return full;
  }
  return join(root, 'index.html');
}

/** Hands a request to the API server unchanged and streams its answer back. */
function forward(api, req, res) {
  const target = new URL(req.url ?? '/', typeof api === 'function' ? api() : api);
  const upstream = request(
    target,
    { method: req.method, headers: { ...req.headers, host: target.host } },
    (answer) => {
      res.writeHead(answer.statusCode ?? 502, answer.headers);
      answer.pipe(res);
    },
  );
  upstream.on('error', (error) => {
    res.writeHead(502, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end(String(error));
  });
  req.pipe(upstream);
}

/**
 * Starts the server; resolves to { server, url }. With `api` (the API server's address, or a
 * function giving it), requests under "/v1/" go there, so the view reaches its API on its own
 * origin.
 */
export function serve(site = 'build/view', port = 0, { api } = {}) {
  const root = resolve(site);
  const server = createServer(async (req, res) => {
    if (api && /^\/v1(\/|$)/.test(req.url ?? '')) return forward(api, req, res);
    try {
      const url = new URL(req.url ?? '/', 'http://localhost');
      const file = await locate(root, url.pathname);
      const body = await readFile(file);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
        'Content-Security-Policy': CSP,
        'Cache-Control': 'no-store',
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (error) {
      res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(String(error));
    }
  });
  return new Promise((done) => {
    server.listen(port, '127.0.0.1', () => {
      const { port: actual } = server.address();
      done({ server, url: `http://127.0.0.1:${actual}` });
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const { url } = await serve(process.argv[2] ?? 'build/view', Number(process.argv[3] ?? 4173));
  console.log(`Serving ${process.argv[2] ?? 'build/view'} at ${url}/`);
}
