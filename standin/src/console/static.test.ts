import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { AddressInfo } from 'node:net';
import type { Server } from 'node:http';
import { resolveConsoleFile, serveConsole } from './static.ts';

let base: string;
let root: string;
let server: Server;
let url: string;

beforeAll(async () => {
  base = await mkdtemp(join(tmpdir(), 'orvalis-console-'));
  root = join(base, 'site');
  await mkdir(root);
  await writeFile(join(root, 'index.html'), '<style nonce="__ORVALIS_STYLE_NONCE__"></style><p>root</p>');
  await writeFile(join(root, 'about.html'), '<p>about</p>');
  await mkdir(join(root, 'docs'));
  await writeFile(join(root, 'docs', 'index.html'), '<p>docs</p>');
  await mkdir(join(root, 'assets'));
  await writeFile(join(root, 'assets', 'app.js'), 'console.log(1)');
  await writeFile(join(base, 'orvalis-secret.txt'), 'secret');
  server = serveConsole(root, {
    serviceOrigin: 'http://127.0.0.1:5180',
    fontStyleHost: 'https://fonts.example',
    fontFileHost: 'https://files.example',
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  url = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});
afterAll(async () => {
  server.close();
  await rm(base, { recursive: true, force: true });
});

describe('console files', () => {
  it.each([
    ['/', 'index.html'],
    ['/assets/app.js', 'assets/app.js'],
    ['/about', 'about.html'],
    ['/docs', 'docs/index.html'],
    ['/docs/', 'docs/index.html'],
    ['/employee', 'index.html'],
    ['/vms/123', 'index.html'],
    ['/assets/', 'index.html'],
  ])('resolves %s to %s', async (path, file) => {
    expect(await resolveConsoleFile(root, path)).toBe(join(root, file));
  });

  it.each([
    '/../orvalis-secret.txt',
    '/%2e%2e/orvalis-secret.txt',
    '/assets/%2e%2e/%2e%2e/orvalis-secret.txt',
    '/%E0%A4%A',
  ])('refuses to leave the folder for %s', async (path) => {
    expect(await resolveConsoleFile(root, path)).toBeNull();
  });

  it('serves index.html with a fresh nonce in the page and in the content policy', async () => {
    const a = await fetch(`${url}/`);
    const b = await fetch(`${url}/live`);
    const csp = a.headers.get('content-security-policy')!;
    const nonce = /'nonce-([^']+)'/.exec(csp)![1]!;
    expect(await a.text()).toBe(`<style nonce="${nonce}"></style><p>root</p>`);
    expect(b.headers.get('content-security-policy')).not.toContain(nonce);
    expect(csp).toBe(
      `default-src 'self'; script-src 'self'; style-src 'self' 'nonce-${nonce}' https://fonts.example; ` +
        `img-src 'self' data: blob: http://127.0.0.1:5180; media-src 'self' blob:; font-src 'self' data: https://files.example; ` +
        `connect-src 'self' http://127.0.0.1:5180 ws://127.0.0.1:5180`,
    );
    const js = await fetch(`${url}/assets/app.js`);
    expect(js.headers.get('content-type')).toBe('text/javascript; charset=utf-8');
    expect(js.headers.get('content-security-policy')).toBeNull();
  });
});
