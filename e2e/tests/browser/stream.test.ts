// The stream window end to end: opened from the Virtual Machines page as a window of its own, watching a
// simulated agent over real WebRTC, with the agent's record telling what actually arrived there.
import type { Page, Request } from 'playwright-core';
import { describe, expect } from 'vitest';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { agents, eventually } from '../../src/agents.ts';
import { allVms, sim, superAdmin, type VmRecord } from '../../src/sim.ts';
import { applyTheme, seriousViolations } from '../../src/axe.ts';
import { CONSOLE_ORIGIN, SERVICE_ORIGIN } from '../../src/settings.ts';

const PICTURE_WAIT = 30_000;
const FLOW_TIMEOUT = 180_000;

/** Steers the machine's simulated agent (call answers, frozen picture; `action` "chat": the employee writes). */
async function steerAgent(vmId: string, body: Record<string, unknown>, action = ''): Promise<void> {
  const path = encodeURIComponent(vmId) + (action ? `/${action}` : '');
  const res = await fetch(`${SERVICE_ORIGIN}/__sim/agents/${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`steering the agent: ${res.status} ${await res.text()}`);
}

/** The seeded machine whose policy and employee grant everything (two displays). */
async function fullyGranted(): Promise<VmRecord> {
  const vm = (await allVms()).find((v) => v.employeeName === 'Jane Doe');
  if (!vm) throw new Error('the demo estate has no machine of Jane Doe');
  if (vm.status !== 'Online') await sim.setVmStatus(vm.id, 'Online');
  return vm;
}

async function signedInOnVms(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  // Media and two browsers on a shared machine: generous waits, the flows are what is tested here.
  page.setDefaultTimeout(30_000);
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Virtual Machines').waitFor();
}

/** Presses the row's "View" and answers the stream window it opens. */
async function viewFromVms(page: Page, vm: VmRecord): Promise<Page> {
  const row = page
    .getByRole('table', { name: 'Virtual machines' })
    .getByRole('row')
    .filter({ hasText: vm.name });
  const opened = page.context().waitForEvent('page', { timeout: 30_000 });
  await row.getByRole('button', { name: 'View', exact: true }).click();
  const stream = await opened;
  stream.setDefaultTimeout(30_000);
  stream.on('pageerror', (e) => console.log(`[stream window] ${e.message}`));
  await stream.waitForLoadState();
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

/** The technical overlay's rows as label → value. */
const overlayRows = (stream: Page): Promise<Record<string, string>> =>
  stream.getByRole('region', { name: 'Technical overlay' }).evaluate((el) => {
    const rows: Record<string, string> = {};
    for (const row of el.querySelectorAll('dl > div')) {
      rows[row.querySelector('dt')?.textContent ?? ''] = row.querySelector('dd')?.textContent ?? '';
    }
    return rows;
  });

/** The colour of one point of the picture (fractions of its size); null while no picture is on screen. */
const pictureColour = (stream: Page, x: number, y: number): Promise<number[] | null> =>
  stream.evaluate(
    ([fx, fy]) => {
      // Between two sessions (a display change) there is no video element for a moment.
      const video = document.querySelector('video');
      if (!video || !video.videoWidth) return null;
      const canvas = document.createElement('canvas');
      canvas.width = video.videoWidth;
      canvas.height = video.videoHeight;
      const g = canvas.getContext('2d')!;
      g.drawImage(video, 0, 0);
      return [...g.getImageData(Math.floor(fx! * canvas.width), Math.floor(fy! * canvas.height), 1, 1).data];
    },
    [x, y],
  );

let wiggle = 0;
/** The control bar fades when the mouse rests: move it, as a person would, before using the bar. */
async function showBar(stream: Page): Promise<void> {
  wiggle = (wiggle + 1) % 2;
  await stream.mouse.move(300 + wiggle * 7, 300);
}

type Box = { x: number; y: number; width: number; height: number };
const overlaps = (a: Box, b: Box): boolean =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

const stopBodies = (page: Page): string[] => {
  const bodies: string[] = [];
  page.on('request', (r: Request) => {
    if (/\/api\/viewing-sessions\/[^/]+\/stop$/.test(new URL(r.url()).pathname))
      bodies.push(r.postData() ?? '');
  });
  return bodies;
};

describe('stream window (browser)', () => {
  test(
    'opens from the VMs page and plays with its overlay; quality and display change',
    async ({ page, consoleUrl }) => {
      const vm = await fullyGranted();
      await signedInOnVms(page, consoleUrl('/vms'));
      const stream = await viewFromVms(page, vm);
      await expect.poll(() => stream.title()).toBe(`Live — ${vm.name} · Orvalis`);
      await stream.getByText('LIVE · CONTROL AVAILABLE').waitFor({ timeout: PICTURE_WAIT });
      await framesRising(stream, 'decoded frames');

      const rows = await eventually(
        () => overlayRows(stream),
        (r) => r.FPS !== '—' && r.Latency !== '—' && r.Bitrate !== '—',
        'the overlay rows',
        PICTURE_WAIT,
      );
      expect(rows['Rendered resolution']).toMatch(/^\d+×\d+$/);
      expect(rows.Codec).not.toBe('—');
      expect(rows['Packet loss']).toMatch(/^\d+\.\d%$/);
      expect(rows['Session duration']).toMatch(/^\d{2,}:\d{2}$/);
      // Loop-back: the picture's own clock says how old it is on screen.
      expect(Number(/^(\d+) ms$/.exec(rows.Latency!)?.[1])).toBeLessThan(2000);

      // Quality: the service's answer is what the button shows.
      await showBar(stream);
      await stream.getByRole('button', { name: /^Quality: Balanced/ }).click();
      const qualityCall = stream.waitForResponse((r) => r.url().endsWith('/quality'));
      await stream.getByRole('menuitemradio', { name: 'Low' }).click();
      const applied = (await (await qualityCall).json()) as {
        maxWidth: number;
        maxHeight: number;
        targetFps: number;
      };
      await stream
        .getByRole('button', {
          name: `Quality: Low ${applied.maxWidth}x${applied.maxHeight} @ ${applied.targetFps} fps`,
        })
        .waitFor();
      await eventually(
        () => stream.evaluate(() => document.querySelector('video')?.videoWidth ?? 0),
        (w) => w > 0 && w <= applied.maxWidth,
        'the smaller picture',
        PICTURE_WAIT,
      );

      // Display: a new session shows the other screen (another colour), logged on the one it replaces.
      const before = (await pictureColour(stream, 0.9, 0.3))!;
      expect(before).not.toBeNull();
      const logged = stream.waitForRequest(
        (r) => r.url().endsWith('/events') && r.postData()!.includes('DisplayChanged'),
      );
      await showBar(stream);
      await stream.getByRole('button', { name: 'All Displays' }).click();
      const items = stream.getByRole('menuitemradio');
      expect(await items.count()).toBe(2);
      await items.nth(1).click();
      const event = JSON.parse((await logged).postData()!) as { metadata: { displayIndex: number } };
      expect(event.metadata.displayIndex).toBe(1);
      await eventually(
        () => pictureColour(stream, 0.9, 0.3),
        (after) => after !== null && after.slice(0, 3).some((c, i) => Math.abs(c - before[i]!) > 40),
        'the other display',
        PICTURE_WAIT,
      );
      // The replaced session is gone at the agent: one live session remains.
      await eventually(
        () => agents.record(vm.id),
        (r) => r.liveSessions.length === 1,
        'one live session',
      );
    },
    FLOW_TIMEOUT,
  );

  test(
    'remote control reaches the agent; chat keeps its keys and talks both ways',
    async ({ page, consoleUrl }) => {
      const vm = await fullyGranted();
      await signedInOnVms(page, consoleUrl('/vms'));
      const stream = await viewFromVms(page, vm);
      await framesRising(stream, 'decoded frames');

      await showBar(stream);
      const take = stream.getByRole('button', { name: 'Take Control' });
      await expect.poll(() => take.isEnabled(), { timeout: PICTURE_WAIT }).toBe(true);
      await take.click();
      await stream.getByText('CONTROL ACTIVE').waitFor();
      const screen = stream.getByRole('application', { name: 'Remote screen' });
      const box = (await screen.boundingBox())!;
      // Fit mode: the middle of the box is the middle of the picture.
      await stream.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await stream.mouse.down();
      await stream.mouse.up();
      await stream.keyboard.type('hi');
      await stream.keyboard.down('Shift');
      // Escape ends control and is not sent; the Shift still held is let go.
      await stream.keyboard.press('Escape');
      await stream.getByText('CONTROL ACTIVE').waitFor({ state: 'hidden' });
      await stream.keyboard.up('Shift');

      const record = await eventually(
        () => agents.record(vm.id),
        (r) => r.inputs.some((i) => i.type === 'keyup' && i.key === 'Shift'),
        'the released Shift',
      );
      const down = record.inputs.find((i) => i.type === 'down')!;
      expect(down.x as number).toBeCloseTo(0.5, 1);
      expect(down.y as number).toBeCloseTo(0.5, 1);
      const keys = record.inputs.filter((i) => i.type === 'keydown').map((i) => i.key);
      expect(keys).toEqual(['h', 'i', 'Shift']);
      expect(record.inputs.some((i) => i.key === 'Escape')).toBe(false);
      expect(record.inputs.filter((i) => i.type === 'keyup' && i.key === 'Shift')).toHaveLength(1);

      // Control on again, then typing into the chat box: the text stays in the console.
      await showBar(stream);
      await stream.getByRole('button', { name: 'Take Control' }).click();
      await stream.getByRole('button', { name: 'Open chat' }).click();
      const box2 = stream.getByRole('textbox', { name: 'Message to employee' });
      await box2.click();
      await box2.pressSequentially('xyz');
      await expect.poll(() => box2.inputValue()).toBe('xyz');
      await box2.press('Enter');
      await stream.getByText('Received: xyz').waitFor({ timeout: PICTURE_WAIT });
      const after = await agents.record(vm.id);
      expect(after.chats).toContain('xyz');
      expect(after.inputs.filter((i) => i.type === 'keydown').map((i) => i.key)).toEqual(['h', 'i', 'Shift']);

      // The employee writes while the panel is closed: counted as unread until it is opened.
      await stream.getByRole('button', { name: 'Close chat' }).click();
      await steerAgent(vm.id, { text: 'are you there?' }, 'chat');
      await stream.getByRole('button', { name: 'Open chat (1 unread)' }).click();
      await stream.getByText('are you there?').waitFor();
      await stream.getByRole('button', { name: 'Close chat' }).click();
      await stream.getByRole('button', { name: 'Open chat', exact: true }).waitFor();
    },
    FLOW_TIMEOUT,
  );

  test(
    'sound waits for a click; talk reaches the agent; accessible in both themes; bar and chat apart',
    async ({ page, consoleUrl }) => {
      const vm = await fullyGranted();
      await page.context().grantPermissions(['microphone'], { origin: CONSOLE_ORIGIN });
      await signedInOnVms(page, consoleUrl('/vms'));
      const stream = await page.context().newPage();
      stream.setDefaultTimeout(30_000);
      // Chromium lets a live stream play with sound at once; other engines and stricter settings refuse
      // sound until the person clicks in the window. Play here as they do.
      // (The test's own page scripts count as activation, so a real click is what is watched for.)
      await stream.addInitScript(() => {
        let clicked = false;
        window.addEventListener('pointerdown', (e) => (clicked ||= e.isTrusted), true);
        const play = HTMLMediaElement.prototype.play;
        HTMLMediaElement.prototype.play = function (this: HTMLMediaElement) {
          if (!this.muted && !clicked)
            return Promise.reject(new DOMException('Sound needs a click first.', 'NotAllowedError'));
          return play.call(this);
        };
      });
      await stream.goto(
        consoleUrl(`/?view=stream&vmId=${encodeURIComponent(vm.id)}&vmName=${encodeURIComponent(vm.name)}`),
      );
      await framesRising(stream, 'decoded frames');

      // Sound refused: the picture plays muted, and a click brings the sound.
      const unmute = stream.getByRole('button', { name: 'Click to unmute' });
      await unmute.waitFor();
      const sound = (): Promise<{ muted: boolean; paused: boolean }> =>
        stream.evaluate(() => {
          const video = document.querySelector('video')!;
          return { muted: video.muted, paused: video.paused };
        });
      expect(await sound()).toEqual({ muted: true, paused: false });
      await unmute.click();
      await unmute.waitFor({ state: 'hidden' });
      expect(await sound()).toEqual({ muted: false, paused: false });

      // Talk: no audio reaches the agent until the microphone is on.
      await new Promise((r) => setTimeout(r, 1500));
      expect((await agents.record(vm.id)).talkPackets).toBe(0);
      await showBar(stream);
      await stream.getByRole('button', { name: 'Talk', exact: true }).click();
      await stream.getByRole('button', { name: 'Talking…' }).waitFor();
      const talked = await eventually(
        () => agents.record(vm.id),
        (r) => r.talkPackets > 20,
        'talk audio at the agent',
      );
      await showBar(stream);
      await stream.getByRole('button', { name: 'Talking…' }).click();
      await stream.getByRole('button', { name: 'Talk', exact: true }).waitFor();
      // Stopped: the flow dries up (a few packets may still be on the way).
      await new Promise((r) => setTimeout(r, 1500));
      const settledCount = (await agents.record(vm.id)).talkPackets;
      await new Promise((r) => setTimeout(r, 1500));
      expect((await agents.record(vm.id)).talkPackets).toBe(settledCount);
      expect(settledCount).toBeGreaterThanOrEqual(talked.talkPackets);

      // Accessibility of the window with its panels open, in both themes.
      await showBar(stream);
      await stream.getByRole('button', { name: 'Open chat' }).click();
      for (const theme of ['dark', 'light'] as const) {
        await applyTheme(stream, theme);
        expect(await seriousViolations(stream, 'main'), theme).toEqual([]);
      }

      // However narrow the window, the control bar never runs over the open chat or the call control.
      const chat = stream.getByRole('region', { name: 'Chat with employee' });
      const bar = stream.getByRole('toolbar', { name: 'Stream controls' });
      const call = stream.getByRole('button', { name: 'Start voice call' });
      for (const width of [1400, 1100, 900, 640]) {
        await stream.setViewportSize({ width, height: 800 });
        await showBar(stream);
        const [b, c, v] = [await bar.boundingBox(), await chat.boundingBox(), await call.boundingBox()];
        expect(b && c && v, `${width}px: all on screen`).toBeTruthy();
        expect(overlaps(b!, c!), `${width}px: bar over chat`).toBe(false);
        expect(overlaps(b!, v!), `${width}px: bar over call`).toBe(false);
        expect(b!.x >= 0 && b!.x + b!.width <= width, `${width}px: bar inside`).toBe(true);
      }
    },
    FLOW_TIMEOUT,
  );

  test(
    'voice call accepted and declined; a frozen picture is flagged',
    async ({ page, consoleUrl }) => {
      const vm = await fullyGranted();
      await signedInOnVms(page, consoleUrl('/vms'));
      const stream = await viewFromVms(page, vm);
      await framesRising(stream, 'decoded frames');

      await steerAgent(vm.id, { callAnswer: 'accept' });
      await stream.getByRole('button', { name: 'Start voice call' }).click();
      await stream.getByText('On call').waitFor();
      await stream.getByRole('button', { name: 'Hang up' }).click();
      await steerAgent(vm.id, { callAnswer: 'decline' });
      await stream.getByRole('button', { name: 'Start voice call' }).click();
      await stream.getByText('Call declined.').waitFor();

      await steerAgent(vm.id, { freeze: true });
      const warning = stream.getByText('No new frames — feed may be frozen');
      await warning.waitFor({ timeout: 15_000 });
      await steerAgent(vm.id, { freeze: false });
      await warning.waitFor({ state: 'hidden', timeout: 15_000 });
    },
    FLOW_TIMEOUT,
  );

  test(
    'the agent ending the session, a refused ticket with Retry, one stop on Exit',
    async ({ page, consoleUrl }) => {
      const vm = await fullyGranted();
      await signedInOnVms(page, consoleUrl('/vms'));
      const stops = stopBodies(page);
      const stream = await viewFromVms(page, vm);
      const streamStops = stopBodies(stream);
      await framesRising(stream, 'decoded frames');

      expect((await agents.endSession(vm.id)).ended).toBe(1);
      await stream.getByText('Negotiating connection to agent…').waitFor();

      // The machine goes offline: a new ticket is refused, with the service's text.
      await sim.setVmStatus(vm.id, 'Offline');
      await showBar(stream);
      await stream.getByRole('button', { name: 'Reconnect', exact: true }).click();
      await stream.getByRole('heading', { name: 'Not authorized' }).waitFor();
      await sim.setVmStatus(vm.id, 'Online');
      await stream.getByRole('button', { name: 'Retry' }).click();
      await framesRising(stream, 'frames after Retry');

      const closed = stream.waitForEvent('close');
      await showBar(stream);
      await stream.getByRole('button', { name: 'Exit Stream' }).click();
      await closed;
      await eventually(
        () => agents.record(vm.id),
        (r) => r.liveSessions.length === 0,
        'no live session',
      );
      await page.waitForTimeout(500);
      // The session the service ended is not stopped again; the one after Retry once, explicitly.
      expect([...stops, ...streamStops]).toEqual(['{"reason":"Explicit"}']);
    },
    FLOW_TIMEOUT,
  );

  test(
    'a second window for the same machine replaces the first; closing one stops its session',
    async ({ page, consoleUrl }) => {
      const vm = await fullyGranted();
      await signedInOnVms(page, consoleUrl('/vms'));
      const first = await viewFromVms(page, vm);
      const firstStops = stopBodies(first);
      await framesRising(first, 'frames in the first window');
      const firstClosed = first.waitForEvent('close');
      const second = await viewFromVms(page, vm);
      await firstClosed;
      await framesRising(second, 'frames in the second window');
      await eventually(
        () => agents.record(vm.id),
        (r) => r.liveSessions.length === 1,
        'one live session',
      );
      expect(firstStops).toEqual(['{"reason":"Closed"}']);

      await second.close({ runBeforeUnload: true });
      await eventually(
        () => agents.record(vm.id),
        (r) => r.liveSessions.length === 0,
        'no live session',
      );
    },
    FLOW_TIMEOUT,
  );

  test(
    'a view-only machine with a locked screen: no control, talk, call or chat, and the capture label',
    async ({ page, consoleUrl }) => {
      await signedInOnVms(page, consoleUrl('/vms'));
      const stream = await page.context().newPage();
      stream.setDefaultTimeout(30_000);
      await stream.goto(consoleUrl('/?view=stream'));
      await stream.getByText('No VM specified for this view.').waitFor();

      // Its policy allows everything but its employee consented to nothing, chat is off, and it is locked.
      const vm = (await allVms()).find((v) => v.employeeName === 'Kenji Watanabe');
      if (!vm) throw new Error('the demo estate has no machine of Kenji Watanabe');
      await stream.goto(
        consoleUrl(`/?view=stream&vmId=${encodeURIComponent(vm.id)}&vmName=${encodeURIComponent(vm.name)}`),
      );
      await stream.getByText('LIVE · VIEW ONLY').waitFor({ timeout: PICTURE_WAIT });
      await framesRising(stream, 'decoded frames');
      await stream.getByText('Paused — screen locked').waitFor();
      await showBar(stream);
      await stream.getByRole('button', { name: 'Exit Stream' }).waitFor();
      for (const name of ['Take Control', 'Talk', 'Start voice call', 'Open chat']) {
        expect(await stream.getByRole('button', { name, exact: true }).count(), name).toBe(0);
      }
    },
    FLOW_TIMEOUT,
  );
});
