// The page side of the real executable: the content policy, the bridge and the
// command channel's refusals, and the start-up entry through the bridge.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { request, createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { startDesktop, waitUntil } from './desktop.mjs';
import { startHost, freePort, HOST_BIN } from './host.mjs';
import { connectPage } from './cdp.mjs';

let desktop;
let user;
let host;
let page;
before(async () => {
  desktop = await startDesktop({ tray: true });
  user = desktop.newUser();
  const port = await freePort();
  // A fake microphone, so that the permission decides the outcome.
  host = startHost({ ...user.env, QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream' }, [
    `--automation=${port}`,
  ]);
  page = await connectPage(port);
  await page.waitFor('typeof window.orvalisHost === "object" && document.readyState === "complete"');
});
after(async () => {
  page?.close();
  await host?.stop();
  await desktop?.stop();
});

const invoke = (command, payload, options) =>
  page.evaluate(
    `window.orvalisHost.invoke(${JSON.stringify(command)}, ${payload ?? 'undefined'}, ${JSON.stringify(options ?? {})})` +
      '.then((v) => ({ v }), (e) => ({ e }))',
  );

test('the page carries its policy; inline code without the nonce is blocked, the nonced style applies', async () => {
  const policy = await page.evaluate(
    'document.querySelector(\'meta[http-equiv="Content-Security-Policy"]\').content',
  );
  assert.match(policy, /style-src [^;]*'nonce-[A-Za-z0-9+/=]{24}'/);
  assert.match(policy, /connect-src [^;]*http:\/\/127\.0\.0\.1:\d+/);
  const result = await page.evaluate(`new Promise((resolve) => {
    const violations = [];
    document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
    window.__ran = false;
    const s = document.createElement('script');
    s.textContent = 'window.__ran = true';
    document.head.appendChild(s);
    const st = document.createElement('style');
    st.textContent = 'body { margin: 17px !important }';
    document.head.appendChild(st);
    setTimeout(() => resolve({
      ran: window.__ran,
      margin: getComputedStyle(document.body).marginTop,
      violations,
      nonceStyles: document.querySelectorAll('style[nonce]').length,
    }), 300);
  })`);
  assert.equal(result.ran, false, 'inline script ran');
  assert.equal(result.margin, '0px', 'the packaged nonced style applies, the unnonced one does not');
  assert.ok(
    result.violations.some((d) => d.startsWith('script-src')),
    JSON.stringify(result.violations),
  );
  assert.ok(
    result.violations.some((d) => d.startsWith('style-src')),
    JSON.stringify(result.violations),
  );
  assert.equal(result.nonceStyles, 1);

  // A fresh nonce for every served page.
  await page.send('Page.reload');
  await page.waitFor('document.readyState === "complete" && typeof window.orvalisHost === "object"');
  const again = await page.evaluate(
    'document.querySelector(\'meta[http-equiv="Content-Security-Policy"]\').content',
  );
  assert.notEqual(again.match(/'nonce-[^']+'/)[0], policy.match(/'nonce-[^']+'/)[0]);
});

test('an address naming a section still loads the console', async () => {
  await page.send('Page.navigate', { url: 'orvalis://app/live/some-section' });
  await page.waitFor('location.pathname === "/live/some-section" && document.readyState === "complete"');
  assert.equal(await page.evaluate('document.title'), 'Orvalis — Work Visible. Teams Stronger.');
  assert.equal(await page.evaluate('typeof window.orvalisHost'), 'object');
  await page.send('Page.navigate', { url: 'orvalis://app/' });
  await page.waitFor(
    'location.pathname === "/" && document.readyState === "complete" && !!window.orvalisHost',
  );
});

test('bridge: JSON results, error texts, unknown commands, raw bytes with headers', async () => {
  assert.deepEqual(await invoke('autostart_get'), { v: false });
  assert.deepEqual(await invoke('no_such_command', '{ a: 1 }'), { e: 'command no_such_command not found' });
  assert.deepEqual(await invoke('autostart_set', '{ enabled: "yes" }'), {
    e: 'autostart_set needs a boolean `enabled`',
  });
  assert.deepEqual(await invoke('archive_write_file', '{}'), { e: 'expected raw bytes' });

  const folder = mkdtempSync(join(user.home, 'archive-'));
  assert.deepEqual(await invoke('archive_set_folder', JSON.stringify({ folder })), { v: folder });
  const bytes = Buffer.from(Array.from({ length: 70000 }, (_, i) => (i * 31) & 255));
  for (const [kind, expr] of [
    ['Blob', 'new Blob([B])'],
    ['Uint8Array', 'B'],
    ['ArrayBuffer', 'B.buffer'],
  ]) {
    const r = await page.evaluate(`(() => {
      const B = new Uint8Array(70000).map((_, i) => (i * 31) & 255);
      return window.orvalisHost.invoke('archive_write_file', ${expr},
        { headers: { 'x-archive-path': encodeURIComponent('Ann Lee') + '/2025-01-02/${kind}.bin' } })
        .then((v) => ({ v }), (e) => ({ e }));
    })()`);
    const target = join(folder, 'Ann Lee', '2025-01-02', `${kind}.bin`);
    assert.deepEqual(
      r,
      { v: { size: 70000, sha256: createHash('sha256').update(bytes).digest('hex'), path: target } },
      kind,
    );
    assert.ok(readFileSync(target).equals(bytes), kind);
  }
  assert.deepEqual(await invoke('archive_clear_folder'), { v: null });
});

test('the command channel refuses requests without the secret or from a foreign origin', async () => {
  // The secret travels in the page's own requests; the test reads it off the wire.
  await page.send('Network.enable');
  const seen = [];
  page.onEvent((m) => {
    if (m.method.startsWith('Network.requestWillBeSent')) seen.push(m.params);
  });
  assert.deepEqual(await invoke('autostart_get'), { v: false });
  const sent = seen.find((p) => p.request?.url.includes('/invoke/autostart_get'));
  assert.ok(sent, 'saw the request');
  const url = new URL(sent.request.url);
  const headers = seen.flatMap((p) => Object.entries(p.headers ?? p.request?.headers ?? {}));
  const secret = headers.find(([k]) => k.toLowerCase() === 'x-orvalis-secret')?.[1];
  assert.match(secret, /^[0-9a-f]{64}$/);

  const call = (headers) =>
    new Promise((resolve, reject) => {
      const req = request(
        {
          host: '127.0.0.1',
          port: url.port,
          path: '/invoke/autostart_get',
          method: 'POST',
          headers: { 'content-type': 'application/json', 'content-length': '0', ...headers },
        },
        (res) => {
          let body = '';
          res.on('data', (d) => (body += d)).on('end', () => resolve({ status: res.statusCode, body }));
        },
      );
      req.on('error', reject);
      req.end();
    });
  const app = 'orvalis://app';
  assert.deepEqual(await call({ origin: app, 'x-orvalis-secret': secret }), { status: 200, body: 'false' });
  assert.equal((await call({ origin: app })).status, 403);
  assert.equal(
    (await call({ origin: app, 'x-orvalis-secret': secret.replace(/.$/, (c) => (c === '0' ? '1' : '0')) }))
      .status,
    403,
  );
  assert.equal((await call({ origin: 'https://evil.example', 'x-orvalis-secret': secret })).status, 403);
  assert.equal((await call({ 'x-orvalis-secret': secret })).status, 403);
  assert.equal(
    (await call({ origin: app, 'x-orvalis-secret': secret, host: `localhost:${url.port}` })).status,
    403,
  );
  await page.send('Network.disable');
});

test('start-up entry round trip, including an entry the user switched off', async () => {
  const entry = join(user.env.XDG_CONFIG_HOME, 'autostart', 'com.kendrow.screenmonitor.desktop');
  assert.deepEqual(await invoke('autostart_get'), { v: false });
  assert.deepEqual(await invoke('autostart_set', '{ enabled: true }'), { v: true });
  const text = readFileSync(entry, 'utf8');
  assert.match(
    text,
    new RegExp(`^Exec=${HOST_BIN.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} --minimized$`, 'm'),
  );
  assert.deepEqual(await invoke('autostart_get'), { v: true });

  writeFileSync(entry, text.replace('X-GNOME-Autostart-enabled=true', 'X-GNOME-Autostart-enabled=false'));
  assert.deepEqual(await invoke('autostart_get'), { v: false });
  assert.deepEqual(await invoke('autostart_set', '{ enabled: true }'), { v: true });
  assert.equal(readFileSync(entry, 'utf8'), text);

  writeFileSync(entry, text + 'Hidden=true\n');
  assert.deepEqual(await invoke('autostart_get'), { v: false });
  assert.deepEqual(await invoke('autostart_set', '{ enabled: false }'), { v: false });
  assert.equal(existsSync(entry), false);
});

test('microphone for the packaged origin only; no camera', async () => {
  const capture = (constraints) =>
    page.evaluate(
      `navigator.mediaDevices.getUserMedia(${JSON.stringify(constraints)})` +
        '.then((s) => { const kinds = s.getTracks().map((t) => t.kind); s.getTracks().forEach((t) => t.stop()); return { kinds }; }, (e) => ({ error: e.name }))',
    );
  assert.deepEqual(await capture({ audio: true }), { kinds: ['audio'] });
  assert.deepEqual(await capture({ video: true }), { error: 'NotAllowedError' });
});

test('other sites open in the system browser; the window leaves only for a sign-on round trip', async () => {
  const site = createServer((req, res) => res.end('<!doctype html><title>provider</title>provider'));
  await new Promise((r) => site.listen(0, '127.0.0.1', r));
  const elsewhere = `http://127.0.0.1:${site.address().port}/authorize`;
  try {
    await page.evaluate(`location.href = ${JSON.stringify(elsewhere)}`);
    await waitUntil('handed to the system browser', () => user.openedUrls().includes(elsewhere), 10000);
    assert.equal(await page.evaluate('location.origin'), 'orvalis://app');

    // The console asks the service to start a sign-on, then moves the window.
    const service = await page.evaluate(
      'document.querySelector(\'meta[http-equiv="Content-Security-Policy"]\').content.match(/img-src ([^;]*)/)[1].split(" ").pop()',
    );
    await page.evaluate(
      `fetch(${JSON.stringify(`${service}/api/auth/sso/test/start`)}).catch(() => null).then(() => { location.href = ${JSON.stringify(elsewhere)}; })`,
    );
    await page.waitFor('location.pathname === "/authorize"');
    assert.equal(
      await page.evaluate('typeof window.orvalisHost'),
      'undefined',
      'no bridge on a foreign page',
    );
    // The way back home.
    await page.evaluate('location.href = "orvalis://app/?sso=error"');
    await page.waitFor('location.origin === "orvalis://app" && !!window.orvalisHost');
    // Home again: the next departure needs a new start.
    await page.evaluate(`location.href = ${JSON.stringify(elsewhere + '?again')}`);
    await waitUntil('handed over again', () => user.openedUrls().includes(elsewhere + '?again'), 10000);
    assert.equal(await page.evaluate('location.origin'), 'orvalis://app');
  } finally {
    site.close();
  }
});
