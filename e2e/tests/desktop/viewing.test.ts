// A viewing session inside the real desktop host: the console's own signalling code in the host's web
// engine, the stand-in's relay, and a simulated agent streaming its drawn picture over real WebRTC.
import { describe, expect } from 'vitest';
import { agents, eventually, fullyGrantedVm } from '../../src/agents.ts';
import { byRole, test } from '../../src/hostFixture.ts';
import { superAdmin } from '../../src/sim.ts';
import { harness, type EvaluatingPage } from '../../src/viewingHarness.ts';
import { submitHostSignIn } from '../../src/host.ts';

// The host and the agent both encode or decode video on a busy two-core machine.
const SESSION_TEST_TIMEOUT = 150_000;

describe('viewing session (desktop host)', () => {
  test(
    'video with a readable clock, input reaching the agent, and one stop',
    async ({ page }) => {
      const admin = await superAdmin();
      await submitHostSignIn(page, admin.email, admin.password);
      await byRole(page, 'heading', 'Dashboard');
      const view = page as unknown as EvaluatingPage;
      await harness.inject(view);

      const vmId = await fullyGrantedVm();
      const stops: string[] = [];
      page.on('request', (r) => {
        // Unlike Playwright, the protocol reports the CORS preflight (the page is orvalis://app) as a request.
        if (r.method() === 'OPTIONS') return;
        if (/\/api\/viewing-sessions\/[^/]+\/stop$/.test(new URL(r.url()).pathname))
          stops.push(`${r.method()} ${r.postData() ?? ''}`);
      });

      const granted = await harness.open(view, vmId, 'Low');
      expect(granted).toMatchObject({ remoteControlPermitted: true });
      const first = await eventually(
        () => harness.state(view),
        (x) => x.frames > 10,
        'decoded frames',
        30_000,
      );
      expect(first.events).toContain('stream');
      await eventually(
        () => harness.state(view),
        (x) => x.frames >= first.frames + 5,
        'frames to keep coming',
      );
      const { readings } = await harness.latencies(view, 5, 10_000);
      expect(readings.length).toBeGreaterThan(0);
      for (const ms of readings) expect(ms).toBeLessThan(3000);

      await eventually(
        () => harness.state(view),
        (x) => x.input === 'open',
        'the input channel',
      );
      expect(await harness.input(view, { type: 'move', x: 0.75, y: 0.125 })).toBe(true);
      expect(await harness.input(view, { type: 'keydown', key: 'Å' })).toBe(true);
      const got = await eventually(
        () => agents.record(vmId),
        (r) => r.inputs.length >= 2,
        'recorded input',
      );
      expect(got.inputs.slice(-2)).toEqual([
        { type: 'move', x: 0.75, y: 0.125 },
        { type: 'keydown', key: 'Å' },
      ]);

      await harness.stop(view);
      await eventually(
        () => agents.record(vmId),
        (r) => r.liveSessions.length === 0,
        'the session to end',
      );
      await new Promise((r) => setTimeout(r, 300));
      expect(stops).toEqual(['POST {"reason":"Explicit"}']);
    },
    SESSION_TEST_TIMEOUT,
  );
});
