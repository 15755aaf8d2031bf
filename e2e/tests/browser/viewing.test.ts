// A viewing session end to end: the console's own signalling code in a signed-in console page, the
// stand-in's relay, and a simulated agent streaming a drawn picture over real WebRTC.
import type { Page } from 'playwright-core';
import { describe, expect } from 'vitest';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { sim, superAdmin } from '../../src/sim.ts';
import { agents, eventually, fullyGrantedVm } from '../../src/agents.ts';
import { harness } from '../../src/viewingHarness.ts';
import { SERVICE_ORIGIN } from '../../src/settings.ts';

async function signedIn(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Virtual Machines').waitFor();
  await harness.inject(page);
}

const framesRising = async (page: Page, what: string): Promise<void> => {
  const before = (await harness.state(page)).frames;
  await eventually(
    () => harness.state(page),
    (s) => s.frames >= before + 5,
    what,
  );
};

// Two browsers stream and decode video here; on a busy two-core machine that takes its time.
const SESSION_TEST_TIMEOUT = 150_000;

describe('viewing session (browser)', () => {
  test(
    'video, the encoded clock, input, chat, a hub drop and one stop',
    async ({ page, consoleUrl }) => {
      await signedIn(page, consoleUrl('/vms'));
      const vmId = await fullyGrantedVm();
      const stops: string[] = [];
      page.on('request', (r) => {
        if (/\/api\/viewing-sessions\/[^/]+\/stop$/.test(new URL(r.url()).pathname))
          stops.push(r.postData() ?? '');
      });

      const granted = await harness.open(page, vmId, 'Low');
      expect(granted).toMatchObject({ remoteControlPermitted: true, twoWayChat: true, audioPermitted: true });
      const s = await eventually(
        () => harness.state(page),
        (x) => x.frames > 10,
        'decoded frames',
      );
      expect(s.events).toContain('stream');
      expect(s.width).toBeLessThanOrEqual(640);
      const { readings: latencies } = await harness.latencies(page, 5, 10_000);
      expect(latencies.length).toBeGreaterThan(0);
      for (const ms of latencies) expect(ms).toBeLessThan(3000);

      await eventually(
        () => harness.state(page),
        (x) => x.input === 'open',
        'the input channel',
      );
      expect(await harness.input(page, { type: 'move', x: 0.25, y: 0.5 })).toBe(true);
      expect(await harness.input(page, { type: 'down', x: 0.25, y: 0.5, button: 0 })).toBe(true);
      expect(await harness.input(page, { type: 'keydown', key: 'q' })).toBe(true);
      const got = await eventually(
        () => agents.record(vmId),
        (r) => r.inputs.length >= 3,
        'recorded input',
      );
      expect(got.inputs.slice(-3)).toEqual([
        { type: 'move', x: 0.25, y: 0.5 },
        { type: 'down', x: 0.25, y: 0.5, button: 0 },
        { type: 'keydown', key: 'q' },
      ]);

      await harness.chat(page, 'hello agent');
      await eventually(
        () => harness.state(page),
        (x) => x.events.includes('chat:Received: hello agent'),
        'chat reply',
      );
      expect((await agents.record(vmId)).chats).toContain('hello agent');

      await sim.dropHub();
      await eventually(
        () => harness.state(page),
        (x) => x.events.includes('reconnected'),
        'the rejoin',
      );
      await framesRising(page, 'frames after the rejoin');
      await harness.chat(page, 'after the drop');
      await eventually(
        () => harness.state(page),
        (x) => x.events.includes('chat:Received: after the drop'),
        'chat after rejoin',
      );

      await harness.stop(page);
      await eventually(
        () => agents.record(vmId),
        (r) => r.liveSessions.length === 0,
        'the session to end',
      );
      await page.waitForTimeout(300);
      expect(stops).toEqual(['{"reason":"Explicit"}']);
    },
    SESSION_TEST_TIMEOUT,
  );

  test(
    'the agent ending the session closes it; no stop follows',
    async ({ page, consoleUrl }) => {
      await signedIn(page, consoleUrl('/vms'));
      const vmId = await fullyGrantedVm();
      let stops = 0;
      page.on('request', (r) => {
        if (r.url().startsWith(SERVICE_ORIGIN) && r.url().endsWith('/stop')) stops += 1;
      });
      await harness.open(page, vmId, 'Thumbnail');
      await eventually(
        () => harness.state(page),
        (x) => x.frames > 3,
        'decoded frames',
      );
      expect((await agents.endSession(vmId)).ended).toBe(1);
      const s = await eventually(
        () => harness.state(page),
        (x) => x.events.includes('ended'),
        'SessionEnded',
      );
      expect(s.peer).toBe('closed');
      await harness.stop(page);
      await page.waitForTimeout(300);
      expect(stops).toBe(0);
    },
    SESSION_TEST_TIMEOUT,
  );
});
