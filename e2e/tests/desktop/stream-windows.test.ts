// Stream windows of the desktop host: "View" gives each machine a top-level window of its own beside the
// console, a second "View" of the same machine brings its window forward, and closing a window (as a
// person does, through the window manager) stops that session only.
import type { Browser, ElementHandle, Page } from 'puppeteer-core';
import { describe, expect } from 'vitest';
import { x11 } from '../../../host/tests/integration/desktop.mjs';
import { agents, eventually } from '../../src/agents.ts';
import { byRole, test } from '../../src/hostFixture.ts';
import { APP_ORIGIN } from '../../src/settings.ts';
import { allVms, auditEvents, presence, sim, superAdmin, type VmRecord } from '../../src/sim.ts';
import { submitHostSignIn } from '../../src/host.ts';

const PICTURE_WAIT = 45_000;
// What a window or the service does in answer to one step (a window in front, a stop recorded).
const STEP_WAIT = 30_000;
const FLOW_TIMEOUT = 300_000;

async function onlineVm(employeeName: string): Promise<VmRecord> {
  const vm = (await allVms()).find((v) => v.employeeName === employeeName);
  if (!vm) throw new Error(`the demo estate has no machine of ${employeeName}`);
  if (vm.status !== 'Online') await sim.setVmStatus(vm.id, 'Online');
  return vm;
}

const isStreamOf = (url: string, vmId: string): boolean => {
  try {
    const u = new URL(url);
    return u.searchParams.get('view') === 'stream' && u.searchParams.get('vmId') === vmId;
  } catch {
    return false;
  }
};

const streamTargets = (browser: Browser): string[] =>
  browser
    .targets()
    .filter((t) => t.type() === 'page' && new URL(t.url()).searchParams.get('view') === 'stream')
    .map((t) => t.url());

/** The row's "View" button on the Virtual Machines page. */
async function viewButton(page: Page, vm: VmRecord): Promise<ElementHandle<Element>> {
  const handle = await page.waitForFunction(
    (name: string) => {
      const table = document.querySelector('table[aria-label="Virtual machines"]');
      const row = [...(table?.querySelectorAll('tr') ?? [])].find((r) => r.textContent?.includes(name));
      return (
        [...(row?.querySelectorAll('button') ?? [])].find((b) => b.textContent?.trim() === 'View') ?? null
      );
    },
    {},
    vm.name,
  );
  return handle as ElementHandle<Element>;
}

async function viewFromVms(page: Page, browser: Browser, vm: VmRecord): Promise<Page> {
  const opened = browser.waitForTarget((t) => t.type() === 'page' && isStreamOf(t.url(), vm.id), {
    timeout: 45_000,
  });
  // Pressed on the button itself, not at a point of the screen: the table may still be settling its
  // rows, and a click at where "View" was once landed on the same row's "Delete".
  await (await viewButton(page, vm)).evaluate((button) => (button as HTMLElement).click());
  const stream = (await (await opened).page())!;
  stream.setDefaultTimeout(30_000);
  return stream;
}

const framesShown = (stream: Page): Promise<number> =>
  stream.evaluate(() => document.querySelector('video')?.getVideoPlaybackQuality().totalVideoFrames ?? 0);

async function framesRising(stream: Page, what: string): Promise<void> {
  const before = await framesShown(stream);
  await eventually(
    () => framesShown(stream),
    (n) => n >= before + 5,
    what,
    PICTURE_WAIT,
  );
}

/** The console is still the console: its own address and its page on screen. */
async function consoleStillThere(page: Page): Promise<void> {
  expect(new URL(page.url()).searchParams.get('view')).toBeNull();
  await byRole(page, 'heading', 'Virtual Machines');
}

/** The reasons the service recorded for stopping one viewing session (the seeded history has others). */
const stopsOf = async (sessionId: string): Promise<string[]> =>
  (await auditEvents('StreamStopped'))
    .filter((e) => e.metadata.viewingSessionId === sessionId)
    .map((e) => String(e.metadata.reason));

describe('stream windows (desktop host)', () => {
  test(
    'two machines in windows of their own beside the console; closing one stops only its session',
    async ({ page, host, desktop }) => {
      const x = x11(desktop.env);
      const [first, second] = [await onlineVm('Jane Doe'), await onlineVm('Kenji Watanabe')];
      const admin = await superAdmin();
      await page.goto(`${APP_ORIGIN}/vms`);
      await submitHostSignIn(page, admin.email, admin.password);
      await byRole(page, 'heading', 'Virtual Machines');

      const streamA = await viewFromVms(page, host.browser, first);
      await framesRising(streamA, 'frames in the first window');
      expect(await streamA.title()).toBe(`Live — ${first.name} · Orvalis`);
      // No command bridge in a stream window: it needs none.
      expect(await streamA.evaluate(() => 'orvalisHost' in window)).toBe(false);
      await consoleStillThere(page);

      const streamB = await viewFromVms(page, host.browser, second);
      await framesRising(streamB, 'frames in the second window');
      await framesRising(streamA, 'frames in the first window beside the second');

      // "View" again for the first machine: its window comes forward, no third window, same session.
      const sessionA = (await agents.record(first.id)).liveSessions;
      expect(sessionA).toHaveLength(1);
      await (await viewButton(page, first)).click();
      await eventually(
        async () => (await x.xdotool('getactivewindow', 'getwindowname')).trim(),
        (name) => name === `Live — ${first.name} · Orvalis`,
        'the first stream window in front',
        STEP_WAIT,
      );
      expect(streamTargets(host.browser)).toHaveLength(2);
      expect((await agents.record(first.id)).liveSessions).toEqual(sessionA);

      // Closed through the window manager, as a person closes it.
      const closed = new Promise<void>((done) => streamA.once('close', () => done()));
      await x.xdotool('key', '--clearmodifiers', 'alt+F4');
      await closed;
      await eventually(
        () => agents.record(first.id),
        (r) => r.liveSessions.length === 0,
        'the closed window to stop its session',
        STEP_WAIT,
      );
      expect((await presence(first.id)).activeViewerCount).toBe(0);
      expect(await stopsOf(sessionA[0]!)).toEqual(['Closed']);

      // The other window plays on, and the console is still live behind both.
      await framesRising(streamB, 'frames in the remaining window');
      const [sessionB] = (await agents.record(second.id)).liveSessions;
      expect(sessionB).toBeDefined();
      expect((await presence(second.id)).notificationState).toBe('LiveMonitoringActive');
      await consoleStillThere(page);

      // "Exit Stream" closes its window with one explicit stop.
      const exited = new Promise<void>((done) => streamB.once('close', () => done()));
      await streamB.mouse.move(200, 200);
      await (await byRole(streamB, 'button', 'Exit Stream'))!.click();
      await exited;
      await eventually(
        () => stopsOf(sessionB!),
        (reasons) => reasons.length > 0,
        'the explicit stop',
        STEP_WAIT,
      );
      await new Promise((r) => setTimeout(r, 500));
      expect(await stopsOf(sessionB!)).toEqual(['Explicit']);
      expect(streamTargets(host.browser)).toEqual([]);
      await consoleStillThere(page);
    },
    FLOW_TIMEOUT,
  );
});
