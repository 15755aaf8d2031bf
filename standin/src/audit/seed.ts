// A few days of plausible history, so the audit trail of a fresh demo estate has pages to read.
import type { AppContext } from '../context.ts';
import { seededRandom } from '../seed/random.ts';
import { allAdministrators } from '../admin/store.ts';
import { allVms } from '../workstations/store.ts';
import { recordAudit } from './store.ts';
import type { AuditResult } from './store.ts';

const KINDS: {
  eventType: string;
  result: AuditResult;
  withVm: boolean;
  metadata?: Record<string, unknown>;
}[] = [
  { eventType: 'AdminLoginSucceeded', result: 'Success', withVm: false },
  { eventType: 'AdminLoginFailed', result: 'Denied', withVm: false, metadata: { reason: 'bad_password' } },
  { eventType: 'StreamRequested', result: 'Success', withVm: true },
  { eventType: 'StreamStarted', result: 'Success', withVm: true, metadata: { quality: 'Auto' } },
  { eventType: 'StreamStopped', result: 'Success', withVm: true, metadata: { reason: 'closed' } },
  { eventType: 'StreamStopped', result: 'Abandoned', withVm: true, metadata: { reason: 'window_closed' } },
  { eventType: 'StreamDenied', result: 'Denied', withVm: true, metadata: { reason: 'no_permission' } },
  { eventType: 'ConnectionLost', result: 'Failed', withVm: true },
  { eventType: 'AgentUpdated', result: 'Success', withVm: true, metadata: { version: '2.4.1' } },
  {
    eventType: 'ConfigurationChanged',
    result: 'Success',
    withVm: false,
    metadata: { setting: 'recording.fps' },
  },
  { eventType: 'AdminLogout', result: 'Success', withVm: false },
];

export function seedAuditHistory(ctx: AppContext): void {
  const rand = seededRandom(8_2_2026);
  const admins = allAdministrators(ctx.db)
    .sort((a, b) => (a.email < b.email ? -1 : a.email > b.email ? 1 : 0))
    .map((a) => a.id);
  const vms = allVms(ctx.db)
    .sort((a, b) => (a.vm_code < b.vm_code ? -1 : a.vm_code > b.vm_code ? 1 : 0))
    .map((v) => v.id);
  if (admins.length === 0) return;
  const now = Date.now();
  const pick = <T>(list: T[]): T => list[Math.floor(rand() * list.length)]!;
  ctx.db.transaction(() => {
    for (let i = 0; i < 180; i++) {
      const kind = pick(KINDS);
      recordAudit(ctx.db, {
        eventType: kind.eventType,
        actorId: pick(admins),
        vmId: kind.withVm && vms.length > 0 ? pick(vms) : null,
        sourceAddress: `10.20.${Math.floor(rand() * 4)}.${10 + Math.floor(rand() * 200)}`,
        result: kind.result,
        metadata: kind.metadata ?? {},
        at: new Date(now - Math.floor(rand() * 4 * 24 * 3600 * 1000)),
      });
    }
  })();
}
