// Generated machines for a large estate (STANDIN_ESTATE_SIZE): varied enough that search, filters and
// the statuses behave as they would on a real estate, cheap enough that 100,000 of them seed in seconds.
import { DEPARTMENTS, type ServiceStatus, type VmRow } from './store.ts';

const FIRST = [
  'Alex',
  'Maria',
  'Tomás',
  'Aisha',
  'Chen',
  'Olga',
  'Noah',
  'Priya',
  'Lars',
  'Fatima',
  'Yusuf',
  'Elena',
];
const LAST = [
  'Novak',
  'Okafor',
  'Lindqvist',
  'Haddad',
  'Moreau',
  'Tanaka',
  'Reyes',
  'Kowalski',
  'Singh',
  'Brandt',
];
const SYSTEMS = ['Windows 11 Pro 23H2', 'Windows 10 Enterprise 22H2'];

/** Mostly online, as estates are; every other status appears so each filter chip has rows. */
const STATUS_SHARES: readonly [ServiceStatus, number][] = [
  ['Online', 0.82],
  ['Offline', 0.08],
  ['Connecting', 0.02],
  ['Reconnecting', 0.02],
  ['AgentStopped', 0.02],
  ['UpdateRequired', 0.02],
  ['Error', 0.02],
];

function pickStatus(r: number): ServiceStatus {
  let acc = 0;
  for (const [status, share] of STATUS_SHARES) {
    acc += share;
    if (r < acc) return status;
  }
  return 'Online';
}

/** An address in 100.64.0.0/10 that no other machine of the estate has (the demo keeps 100.64.0.x). */
export function generatedAddress(index: number): string {
  const n = index + 256;
  return `100.${64 + Math.floor(n / 65536)}.${Math.floor(n / 256) % 256}.${n % 256}`;
}

export function generatedMachine(
  index: number,
  rand: () => number,
  now: number,
  vmCode: string,
  organizationId: string,
): VmRow {
  const department = DEPARTMENTS[index % DEPARTMENTS.length]!;
  const status = pickStatus(rand());
  const online = status === 'Online';
  const employee = `${FIRST[index % FIRST.length]} ${LAST[Math.floor(index / FIRST.length) % LAST.length]}`;
  // A hex id from the index keeps ids unique without a generator call per character.
  const hex = (index + 0x10000000).toString(16).padStart(12, '0');
  return {
    id: `00000000-0000-4000-a000-${hex}`,
    vm_code: vmCode,
    name: `${department.slice(0, 3).toUpperCase()}-WS-${String(index + 1).padStart(5, '0')}`,
    employee_name: employee,
    department,
    tailscale_address: generatedAddress(index),
    operating_system: SYSTEMS[index % SYSTEMS.length]!,
    agent_version: status === 'UpdateRequired' ? '3.9.0' : '4.2.1',
    status,
    capture_state: online ? 'Capturing' : null,
    capture_detail: null,
    cpu_percent: online ? Math.round((5 + rand() * 80) * 10) / 10 : null,
    memory_percent: online ? Math.round((25 + rand() * 65) * 10) / 10 : null,
    last_seen_utc: new Date(
      online ? now - rand() * 30_000 : now - (1 + rand() * 72) * 3600_000,
    ).toISOString(),
    displays: JSON.stringify([
      { id: `disp-${index}-0`, displayIndex: 0, friendlyName: 'Primary display', width: 1920, height: 1080 },
    ]),
    source_resolution: '1920x1080',
    enrollment_state: 'Enrolled',
    organization_id: organizationId,
    created_utc: new Date(now - (index % 365) * 86400_000).toISOString(),
  };
}
