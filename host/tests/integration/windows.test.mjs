// The window, the tray and single-instance behaviour of the real executable.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { startDesktop, x11, waitUntil, sleep } from './desktop.mjs';
import { startHost, within, freePort } from './host.mjs';
import { connectPage } from './cdp.mjs';

let desktop;
let x;
before(async () => {
  desktop = await startDesktop({ tray: true });
  x = x11(desktop.env);
});
after(async () => desktop?.stop());

const shown = async (pid) => {
  const [w] = await x.mainWindows(pid);
  return w ? (await x.info(w)).viewable : false;
};
const closeWindow = async (pid) => {
  const [w] = await x.mainWindows(pid);
  await x.xdotool('windowactivate', '--sync', w);
  await x.xdotool('key', '--clearmodifiers', 'alt+F4'); // the window manager's close
};
const invoke = (page, command, payload) =>
  page.evaluate(
    `window.orvalisHost.invoke(${JSON.stringify(command)}, ${JSON.stringify(payload ?? null)}).then((v) => ({ v }), (e) => ({ e }))`,
  );

test('a second start hands over and shows the hidden window; one process, one window, one tray icon', async () => {
  const user = desktop.newUser();
  const first = startHost(user.env, ['--minimized']);
  try {
    const icon = await waitUntil('tray icon', () => x.trayIcon(first.pid));
    assert.ok(icon.viewable);
    await sleep(1000); // give a wrongly shown window the time to appear
    assert.equal(await shown(first.pid), false, 'started hidden');

    const second = startHost(user.env, ['--minimized']);
    assert.deepEqual(await within(15000, second.exited, 'second start ends'), { code: 0, signal: null });
    await waitUntil('window shown', () => shown(first.pid));
    const [w] = await x.mainWindows(first.pid);
    assert.equal((await x.xdotool('getactivewindow')).trim(), w, 'focused');
    const geometry = await x.info(w);
    assert.equal(geometry.width, 1440);
    assert.equal(geometry.height, 900);

    const third = startHost(user.env, []);
    assert.deepEqual(await within(15000, third.exited, 'third start ends'), { code: 0, signal: null });
    assert.equal((await x.mainWindows(first.pid)).length, 1);
    assert.ok(first.running());

    // No archive folder: closing the window ends the program.
    await closeWindow(first.pid);
    assert.deepEqual(await within(10000, first.exited, 'program ends'), { code: 0, signal: null });
  } finally {
    await first.stop();
  }
});

test('tray: primary click shows the window, the context click opens Open/Quit, Quit ends with 0', async () => {
  const user = desktop.newUser();
  const host = startHost(user.env, ['--minimized']);
  try {
    const icon = await waitUntil('tray icon', () => x.trayIcon(host.pid));
    const before = (await x.viewableWindows(host.pid)).length;
    await x.click(icon.x + icon.width / 2, icon.y + icon.height / 2, 1);
    await waitUntil('window shown by the primary click', () => shown(host.pid));
    await sleep(300);
    const [main] = await x.mainWindows(host.pid);
    const others = (await x.viewableWindows(host.pid)).filter((w) => w.id !== main);
    assert.equal(others.length, before, 'the primary click opens no menu');

    // Context click: a two-item menu; its second item quits.
    await x.click(icon.x + icon.width / 2, icon.y + icon.height / 2, 3);
    const menu = await waitUntil('menu', async () =>
      (await x.viewableWindows(host.pid)).find((w) => w.id !== main && w.id !== icon.id && w.height < 200),
    );
    await x.click(menu.x + menu.width / 2, menu.y + (menu.height * 3) / 4, 1);
    assert.deepEqual(await within(10000, host.exited, 'Quit ends the program'), { code: 0, signal: null });
  } finally {
    await host.stop();
  }

  // "Open Orvalis" shows a hidden window.
  const again = startHost(user.env, ['--minimized']);
  try {
    const icon = await waitUntil('tray icon', () => x.trayIcon(again.pid));
    await x.click(icon.x + icon.width / 2, icon.y + icon.height / 2, 3);
    const menu = await waitUntil('menu', async () =>
      (await x.viewableWindows(again.pid)).find((w) => w.id !== icon.id && w.height < 200),
    );
    await x.click(menu.x + menu.width / 2, menu.y + menu.height / 4, 1);
    await waitUntil('window shown by Open', () => shown(again.pid));
    // SIGTERM ends the program cleanly (the profile writes its cookies on the way out).
    assert.deepEqual(await again.stop(), { code: 0, signal: null });
  } finally {
    await again.stop();
  }
});

test('close with an archive folder hides; the page keeps full speed; tray brings it back; without a folder it ends', async () => {
  const user = desktop.newUser();
  const port = await freePort();
  const host = startHost(user.env, [`--automation=${port}`]);
  let page;
  try {
    page = await connectPage(port);
    await page.waitFor('typeof window.orvalisHost === "object"');
    await waitUntil('window shown', () => shown(host.pid));
    const folder = mkdtempSync(join(user.home, 'archive-'));
    assert.deepEqual(await invoke(page, 'archive_set_folder', { folder }), { v: folder });

    await closeWindow(host.pid);
    await waitUntil('window hidden', async () => !(await shown(host.pid)));
    await sleep(500);
    assert.ok(host.running(), 'still running');
    const icon = await x.trayIcon(host.pid);
    assert.ok(icon, 'tray icon still there');

    // Hidden, the page's timers still run at full speed (saving goes on there).
    const ticks = await page.evaluate(
      'new Promise((resolve) => { let n = 0; const t = setInterval(() => n++, 20); setTimeout(() => { clearInterval(t); resolve(n); }, 1000); })',
    );
    assert.ok(ticks >= 25, `only ${ticks} ticks of a 20 ms timer in a second while hidden`);

    await x.click(icon.x + icon.width / 2, icon.y + icon.height / 2, 1);
    await waitUntil('window back', () => shown(host.pid));

    assert.deepEqual(await invoke(page, 'archive_clear_folder'), { v: null });
    await closeWindow(host.pid);
    assert.deepEqual(await within(10000, host.exited, 'program ends'), { code: 0, signal: null });
  } finally {
    page?.close();
    await host.stop();
  }
});

test('without any tray, --minimized and closing with a folder minimise instead of hiding', async () => {
  const bare = await startDesktop({ tray: false });
  const bx = x11(bare.env);
  const user = bare.newUser();
  const port = await freePort();
  const host = startHost(user.env, [`--automation=${port}`, '--minimized']);
  let page;
  try {
    page = await connectPage(port);
    await page.waitFor('typeof window.orvalisHost === "object"');
    const [w] = await waitUntil('window', () =>
      bx.mainWindows(host.pid).then((ws) => (ws.length ? ws : null)),
    );
    await waitUntil('started minimised', async () => (await bx.wmState(w)).includes('Iconic'));

    const folder = mkdtempSync(join(user.home, 'archive-'));
    assert.deepEqual(await invoke(page, 'archive_set_folder', { folder }), { v: folder });
    await bx.xdotool('windowactivate', '--sync', w);
    await waitUntil('restored', async () => (await bx.info(w)).viewable);
    await bx.xdotool('key', '--clearmodifiers', 'alt+F4');
    await waitUntil('minimised on close', async () => (await bx.wmState(w)).includes('Iconic'));
    assert.ok(host.running());
  } finally {
    page?.close();
    await host.stop();
    await bare.stop();
  }
});
