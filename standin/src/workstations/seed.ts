import type { AppContext } from '../context.ts';
import { DEMO_ORGANIZATION_ID, MACHINES } from '../seed/estate.ts';
import { seededId, seededRandom } from '../seed/random.ts';
import { insertVm, insertVms, vmIdByCode, type VmRow } from './store.ts';
import { generatedMachine } from './largeEstate.ts';

function displaysFor(
  count: 1 | 2,
  vmIndex: number,
): { id: string; displayIndex: number; friendlyName: string; width: number; height: number }[] {
  const main = {
    id: `disp-${vmIndex}-0`,
    displayIndex: 0,
    friendlyName: 'Primary display',
    width: 1920,
    height: 1080,
  };
  if (count === 1) return [main];
  return [
    main,
    { id: `disp-${vmIndex}-1`, displayIndex: 1, friendlyName: 'DELL U2720Q', width: 2560, height: 1440 },
  ];
}

const vmCode = (index: number): string => `VM-${String(index + 1).padStart(4, '0')}`;

/** The workstations, their ids fixed by a seeded generator so that every reset gives the same estate. */
export function seedWorkstations(ctx: AppContext): void {
  const rand = seededRandom(20240501);
  const now = Date.now();
  const perDept = new Map<string, number>();
  MACHINES.forEach((m, i) => {
    const n = (perDept.get(m.department) ?? 0) + 1;
    perDept.set(m.department, n);
    const id = seededId(rand);
    const cpu = Math.round((8 + rand() * 70) * 10) / 10;
    const mem = Math.round((30 + rand() * 55) * 10) / 10;
    const reporting = m.status === 'Online';
    const lastSeen = m.neverSeen
      ? null
      : new Date(
          m.status === 'Offline' || m.status === 'AgentStopped'
            ? now - (2 + rand() * 70) * 3600_000
            : now - rand() * 30_000,
        ).toISOString();
    insertVm(ctx.db, {
      id,
      vm_code: vmCode(i),
      name: `${m.department.slice(0, 3).toUpperCase()}-WS-${String(n).padStart(2, '0')}`,
      employee_name: m.employee,
      department: m.department,
      tailscale_address: `100.64.${Math.floor(i / 200)}.${(i % 200) + 10}`,
      operating_system: m.os,
      agent_version: m.agent,
      status: m.status,
      capture_state: m.captureState ?? null,
      capture_detail: m.captureDetail ?? null,
      cpu_percent: reporting ? cpu : null,
      memory_percent: reporting ? mem : null,
      last_seen_utc: lastSeen,
      displays: JSON.stringify(displaysFor(m.displays, i)),
      source_resolution: '1920x1080',
      enrollment_state: m.enrollment ?? 'Enrolled',
      organization_id: DEMO_ORGANIZATION_ID,
      created_utc: new Date(now - (30 + i) * 86400_000).toISOString(),
    });
  });
}

/**
 * Generated machines after the demo estate, up to `estateSize`. They come after every other seed, so the
 * activity, policies and media of the demo are seeded for the demo machines only and stay quick.
 */
export function seedLargeEstate(ctx: AppContext): void {
  const rand = seededRandom(20261215);
  const now = Date.now();
  const size = ctx.settings.estateSize ?? MACHINES.length;
  if (size < MACHINES.length) {
    // The other areas' seeds refer to the demo machines by index.
    throw new Error(`STANDIN_ESTATE_SIZE must be at least ${MACHINES.length}, the demo estate's size`);
  }
  const extra: VmRow[] = [];
  for (let i = MACHINES.length; i < size; i++) {
    extra.push(generatedMachine(i, rand, now, vmCode(i), DEMO_ORGANIZATION_ID));
  }
  insertVms(ctx.db, extra);
}

/** The id of the seeded machine at `index` of the demo estate. */
export function vmIdByIndex(ctx: AppContext, index: number): string {
  const id = vmIdByCode(ctx.db, vmCode(index));
  if (!id) throw new Error(`no seeded machine ${vmCode(index)}`);
  return id;
}
