// Live status end to end: a status pushed over the hub reaches the table, the health pill and the
// notifications without a reload of the list; a dropped hub shows the reconnecting banner and recovers.
// How fast a push lands is the benchmarks' business: the waits here are generous on purpose.
import type { Page } from 'playwright-core';
import { describe, expect } from 'vitest';
import { test } from '../../src/browser.ts';
import { healthPill, hubLive, sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { allVms, sim, superAdmin, type VmRecord } from '../../src/sim.ts';

const PUSH_WAIT = 5000;

const isListLoad = (url: string): boolean => new URL(url).pathname === '/api/vms';

/** Counts the workstation-list requests from now on. */
function countListLoads(page: Page): () => number {
  let n = 0;
  page.on('request', (r) => {
    if (isListLoad(r.url())) n += 1;
  });
  return () => n;
}

// A healthy estate first, so that one machine going offline is the only thing the pill can report.
async function healthyEstate(): Promise<VmRecord[]> {
  const all = await allVms();
  for (const vm of all) if (vm.status !== 'Online') await sim.setVmStatus(vm.id, 'Online');
  return all;
}

async function signedInOnVms(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  const live = hubLive(page);
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Virtual Machines').waitFor();
  await live();
}

function rowOf(page: Page, vm: VmRecord) {
  return page.getByRole('table', { name: 'Virtual machines' }).getByRole('row').filter({ hasText: vm.name });
}

describe('live status (browser)', () => {
  test('one sign-in starts the frame once: one load of each, one hub connection', async ({
    page,
    consoleUrl,
  }) => {
    const admin = await superAdmin();
    const calls: string[] = [];
    page.on('request', (r) => {
      const url = new URL(r.url());
      if (url.pathname.startsWith('/api/') || url.pathname.startsWith('/hubs/')) {
        calls.push(`${r.method()} ${url.pathname}`);
      }
    });
    let hubsOpened = 0;
    let hubsClosed = 0;
    page.on('websocket', (ws) => {
      if (!ws.url().includes('/hubs/monitor')) return;
      hubsOpened += 1;
      ws.on('close', () => (hubsClosed += 1));
    });
    const live = hubLive(page);
    await page.goto(consoleUrl('/vms'));
    await submitSignIn(page, admin.email, admin.password);
    await sectionTitle(page, 'Virtual Machines').waitFor();
    await live();
    // Room for a second start to show itself before counting.
    await page.waitForTimeout(1500);

    const count = (call: string): number => calls.filter((c) => c === call).length;
    expect({
      list: count('GET /api/vms'),
      ownRecord: count('GET /api/administrators/me'),
      tabPermissions: count('GET /api/tab-permissions/me'),
      capabilities: count('GET /api/administrators/me/capabilities'),
      posture: count('GET /api/security/posture'),
      negotiate: count('POST /hubs/monitor/negotiate'),
    }).toEqual({ list: 1, ownRecord: 1, tabPermissions: 1, capabilities: 1, posture: 1, negotiate: 1 });
    expect({ hubsOpened, hubsClosed }).toEqual({ hubsOpened: 1, hubsClosed: 0 });
  });

  test('a machine going offline shows in the table, the pill and the notifications', async ({
    page,
    consoleUrl,
  }) => {
    const vms = await healthyEstate();
    await signedInOnVms(page, consoleUrl('/vms'));
    await healthPill(page, `${vms.length} VMs healthy`).waitFor();

    const target = vms[0]!;
    const row = rowOf(page, target);
    await row.getByText('Connected', { exact: true }).waitFor();
    const listLoads = countListLoads(page);
    await sim.setVmStatus(target.id, 'Offline');
    await row.getByText('Offline', { exact: true }).waitFor({ timeout: PUSH_WAIT });
    await healthPill(page, '1 offline').waitFor({ timeout: PUSH_WAIT });
    // The push did it, not a reload of the list.
    expect(listLoads()).toBe(0);

    await page
      .getByRole('banner')
      .getByRole('button', { name: /^\d+ notifications?$/ })
      .click();
    const panel = page.getByRole('dialog', { name: 'Notifications' });
    await panel.getByText('1 machine is not reporting').waitFor();
    expect(await panel.getByText(target.name).count()).toBe(1);
  });

  test('a dropped hub shows the reconnecting banner and recovers; a push during the reload survives it', async ({
    page,
    consoleUrl,
  }) => {
    const vms = await healthyEstate();
    await signedInOnVms(page, consoleUrl('/vms'));
    const banner = page.getByText('Reconnecting to live status');
    const target = vms[1]!;
    const marked = vms[2]!;

    // The reload after the reconnect reads its snapshot before the push and delivers it after, marked
    // so that its arrival on screen can be seen.
    let release!: () => void;
    const released = new Promise<void>((resolve) => (release = resolve));
    let holding!: () => void;
    const held = new Promise<void>((resolve) => (holding = resolve));
    await page.route(
      (url) => isListLoad(url.href),
      async (route) => {
        const response = await route.fetch();
        const body = (await response.json()) as { items: { id: string; employeeName: string }[] };
        body.items = body.items.map((vm) =>
          vm.id === marked.id ? { ...vm, employeeName: 'Held Snapshot' } : vm,
        );
        holding();
        await released;
        await route.fulfill({ response, json: body });
      },
      { times: 1 },
    );

    await sim.dropHub();
    await banner.waitFor();
    await held;
    await banner.waitFor({ state: 'hidden', timeout: 15_000 });
    // The new connection carries pushes again.
    await sim.setVmStatus(target.id, 'Error');
    await rowOf(page, target).getByText('Error', { exact: true }).waitFor({ timeout: PUSH_WAIT });

    release();
    await rowOf(page, marked).getByText('Held Snapshot').waitFor({ timeout: PUSH_WAIT });
    expect(await rowOf(page, target).getByText('Error', { exact: true }).count()).toBe(1);
    await healthPill(page, '1 needs attention').waitFor({ timeout: PUSH_WAIT });
  });
});
