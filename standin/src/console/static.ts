import { randomBytes } from 'node:crypto';
import { createServer, type Server } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.woff': 'font/woff',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.mp4': 'video/mp4',
  '.webm': 'video/webm',
};

export const STYLE_NONCE_PLACEHOLDER = '__ORVALIS_STYLE_NONCE__';

export interface ConsolePolicy {
  serviceOrigin: string;
  fontStyleHost: string;
  fontFileHost: string;
}

/** The desktop window's content policy, with this page's style nonce. */
export function contentPolicy(p: ConsolePolicy, nonce: string): string {
  const ws = p.serviceOrigin.replace(/^http/, 'ws');
  return [
    "default-src 'self'",
    "script-src 'self'",
    `style-src 'self' 'nonce-${nonce}' ${p.fontStyleHost}`,
    `img-src 'self' data: blob: ${p.serviceOrigin}`,
    "media-src 'self' blob:",
    `font-src 'self' data: ${p.fontFileHost}`,
    `connect-src 'self' ${p.serviceOrigin} ${ws}`,
  ].join('; ');
}

async function isFile(path: string): Promise<boolean> {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

/**
 * The file a request path resolves to, as the desktop host resolves packaged files: a path ending in "/"
 * gets its index.html; then the file itself, the path plus ".html", the path plus "/index.html", and finally
 * /index.html, so the console's own routes load the page. Null when the path would leave the folder.
 */
export async function resolveConsoleFile(root: string, urlPath: string): Promise<string | null> {
  let decoded: string;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.split('/').includes('..')) return null;
  const inside = (p: string): string | null => {
    const full = normalize(join(root, p));
    return full === root || full.startsWith(root.endsWith(sep) ? root : root + sep) ? full : null;
  };
  const candidates = decoded.endsWith('/')
    ? [decoded + 'index.html']
    : [decoded, decoded + '.html', decoded + '/index.html'];
  for (const c of candidates) {
    const full = inside(c);
    if (full && (await isFile(full))) return full;
  }
  const index = inside('/index.html');
  return index && (await isFile(index)) ? index : null;
}

/** Serves the built console on its own port, so it is cross-origin to the API as in the desktop host. */
export function serveConsole(root: string, policy: ConsolePolicy): Server {
  const normalisedRoot = normalize(root);
  return createServer((req, res) => {
    void (async () => {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { allow: 'GET, HEAD' }).end();
        return;
      }
      const path = new URL(req.url ?? '/', 'http://console.invalid').pathname;
      const file = await resolveConsoleFile(normalisedRoot, path);
      if (!file) {
        res.writeHead(404, { 'content-type': 'text/plain; charset=utf-8' }).end('Not found');
        return;
      }
      const type = TYPES[extname(file).toLowerCase()] ?? 'application/octet-stream';
      let body = await readFile(file);
      const headers: Record<string, string> = { 'content-type': type, 'x-content-type-options': 'nosniff' };
      if (type.startsWith('text/html')) {
        const nonce = randomBytes(16).toString('base64');
        body = Buffer.from(body.toString('utf8').replaceAll(STYLE_NONCE_PLACEHOLDER, nonce));
        headers['content-security-policy'] = contentPolicy(policy, nonce);
        headers['cache-control'] = 'no-store';
      } else {
        headers['cache-control'] = path.startsWith('/assets/')
          ? 'public, max-age=31536000, immutable'
          : 'no-cache';
      }
      headers['content-length'] = String(body.length);
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    })().catch(() => {
      if (!res.headersSent) res.writeHead(500).end();
      else res.destroy();
    });
  });
}
