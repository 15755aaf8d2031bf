// The Debian package (make package): unpacked into a temporary root, it holds the program, its
// menu entry, icon and metadata, and the program it holds starts on a private desktop and loads
// the console. ORVALIS_PACKAGE names the .deb (else the one make package wrote).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const packageDir = new URL('../../../build/host/package/', import.meta.url).pathname;
const deb =
  process.env.ORVALIS_PACKAGE ??
  join(
    packageDir,
    readdirSync(packageDir).find((f) => f.endsWith('.deb')),
  );
const root = mkdtempSync(join(tmpdir(), 'orvalis-package-'));
const installed = join(root, 'usr/bin/orvalis');
execFileSync('dpkg-deb', ['-x', deb, root]);
// The helpers read the program's path when they load.
process.env.ORVALIS_HOST_BIN = installed;
const { startDesktop } = await import('../integration/desktop.mjs');
const { startHost, freePort } = await import('../integration/host.mjs');
const { connectPage } = await import('../integration/cdp.mjs');

const field = (name) => execFileSync('dpkg-deb', ['-f', deb, name], { encoding: 'utf8' }).trim();

let desktop;
let user;
let host;
let page;
before(async () => {
  desktop = await startDesktop({ tray: true });
  user = desktop.newUser();
  const port = await freePort();
  host = startHost(user.env, [`--automation=${port}`]);
  page = await connectPage(port);
});
after(async () => {
  page?.close();
  await host?.stop();
  await desktop?.stop();
  rmSync(root, { recursive: true, force: true });
});

test('the package holds the program, its menu entry, icon and metadata, and needs the Qt 6 runtime', () => {
  assert.equal(field('Package'), 'orvalis');
  assert.equal(field('Version'), '0.1.0');
  const depends = field('Depends');
  for (const name of ['libqt6webenginecore6', 'libqt6webenginecore6-bin', 'libqt6widgets6', 'libqt6svg6'])
    assert.match(depends, new RegExp(`(^|, )${name}( |,|$)`), depends);

  const entry = readFileSync(join(root, 'usr/share/applications/com.kendrow.screenmonitor.desktop'), 'utf8');
  assert.match(entry, /^Exec=orvalis$/m);
  assert.match(entry, /^Icon=com\.kendrow\.screenmonitor$/m);
  assert.ok(existsSync(join(root, 'usr/share/icons/hicolor/scalable/apps/com.kendrow.screenmonitor.svg')));
  const meta = readFileSync(join(root, 'usr/share/metainfo/com.kendrow.screenmonitor.metainfo.xml'), 'utf8');
  assert.match(meta, /<launchable type="desktop-id">com\.kendrow\.screenmonitor\.desktop<\/launchable>/);
  assert.match(meta, /<binary>orvalis<\/binary>/);
});

test('the packaged program starts and loads the console', async () => {
  await page.waitFor(
    'typeof window.orvalisHost === "object" && document.readyState === "complete" && ' +
      'document.getElementById("root")?.childElementCount > 0',
  );
  assert.equal(await page.evaluate('location.origin'), 'orvalis://app');
  assert.equal(await page.evaluate('document.title'), 'Orvalis — Work Visible. Teams Stronger.');
});

test('start at sign-in starts the packaged program', async () => {
  const enabled = await page.evaluate(
    'window.orvalisHost.invoke("autostart_set", { enabled: true }).then((v) => v, (e) => "error: " + e)',
  );
  assert.equal(enabled, true);
  const entry = readFileSync(
    join(user.env.XDG_CONFIG_HOME, 'autostart/com.kendrow.screenmonitor.desktop'),
    'utf8',
  );
  assert.match(
    entry,
    new RegExp(`^Exec=${installed.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} --minimized$`, 'm'),
  );
});
