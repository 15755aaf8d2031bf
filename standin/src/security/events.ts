// What happens to violations on the service's own initiative: agents report new ones, and lock timers
// run out. Each is audited like an administrator's action would be.

import { randomUUID } from 'node:crypto';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { effectiveToggles } from '../policies/store.ts';
import { allVms, getVm } from '../workstations/store.ts';
import { dueLockTimers, getViolation, insertViolation, markCleared, type ViolationRow } from './store.ts';

/** The kinds that hold a full-screen notice when the machine's policy allows one. */
const LOCKOUT_TYPES = new Set(['TamperAttempt', 'RemovalAttempt', 'PersonalAccountAccess']);

interface ViolationKind {
  type: string;
  severity: string;
  detail: string;
  url?: string;
  app?: string;
}

const KINDS: ViolationKind[] = [
  { type: 'TamperAttempt', severity: 'Critical', detail: 'Tried to stop the monitoring service.' },
  { type: 'RemovalAttempt', severity: 'High', detail: 'Uninstaller for the agent was started.' },
  {
    type: 'PersonalAccountAccess',
    severity: 'Medium',
    detail: 'Signed in to a personal mail account.',
    url: 'https://mail.example.com',
  },
  {
    type: 'UnauthorizedApplication',
    severity: 'Medium',
    detail: 'A personal app was started.',
    app: 'torrent.exe',
  },
  {
    type: 'CloudStorageUpload',
    severity: 'High',
    detail: 'A file went to a personal cloud drive.',
    url: 'https://drive.example.org',
  },
];

export interface ReportInput {
  vmId: string;
  type: string;
  severity?: string | null;
  detail?: string | null;
  targetUrl?: string | null;
  targetApplication?: string | null;
  /** Take a snapshot with the report (every agent report does; tests may leave it out). */
  snapshot?: boolean;
}

/**
 * Records a violation an agent reported. Whether it locks the screen follows the machine's policy in
 * force: Violation lockout on, and maintenance mode off (it suppresses new locks).
 */
export function reportViolation(
  ctx: AppContext,
  input: ReportInput,
  now = ctx.sim.clock.now(),
): ViolationRow | null {
  const vm = getVm(ctx.db, input.vmId);
  if (!vm) return null;
  const toggles = effectiveToggles(ctx.db, vm.id);
  const requires = LOCKOUT_TYPES.has(input.type);
  const lockoutOn = toggles.violationLockout && !toggles.maintenanceMode;
  const row = insertViolation(ctx.db, {
    vm_id: vm.id,
    type: input.type,
    severity: input.severity ?? null,
    source: 'Agent',
    policy_label: null,
    employee_name: vm.employee_name || null,
    windows_user: vm.employee_name ? vm.employee_name.toLowerCase().replace(/\s+/g, '.') : null,
    detail: input.detail ?? null,
    target_url: input.targetUrl ?? null,
    target_application: input.targetApplication ?? null,
    detected_utc: now.toISOString(),
    // The screenshot read draws a picture for any reference a visible violation holds.
    screenshot_ref: input.snapshot === false ? null : `violation-${randomUUID()}`,
    requires_lockout: requires ? 1 : 0,
    violation_lockout_enabled: lockoutOn ? 1 : 0,
    lockout_in_effect: requires && lockoutOn ? 1 : 0,
    auto_clear_utc: null,
    cleared_utc: null,
  });
  recordAudit(ctx.db, {
    eventType: 'SecurityViolationReported',
    vmId: vm.id,
    at: now,
    metadata: {
      violationId: row.id,
      type: row.type,
      severity: row.severity,
      lockout: row.lockout_in_effect === 1,
    },
  });
  return row;
}

/** One violation of a random kind on a random online machine. */
export function reportRandomViolation(ctx: AppContext, random: () => number, now: Date): ViolationRow | null {
  const online = allVms(ctx.db).filter((v) => v.status === 'Online');
  if (online.length === 0) return null;
  const vm = online[Math.floor(random() * online.length)]!;
  const kind = KINDS[Math.floor(random() * KINDS.length)]!;
  return reportViolation(
    ctx,
    {
      vmId: vm.id,
      type: kind.type,
      severity: kind.severity,
      detail: kind.detail,
      targetUrl: kind.url,
      targetApplication: kind.app,
    },
    now,
  );
}

/** Clears one violation, lifting its lockout; audited. Returns the row as it was before. */
export function clearViolation(
  ctx: AppContext,
  id: string,
  by: { actorId: string | null; sourceAddress: string | null; reason: 'Cleared' | 'LockTimerElapsed' },
  now = ctx.sim.clock.now(),
): ViolationRow | null {
  const before = getViolation(ctx.db, id);
  if (!before || before.cleared_utc !== null) return null;
  markCleared(ctx.db, id, now.toISOString());
  recordAudit(ctx.db, {
    eventType: 'SecurityViolationCleared',
    actorId: by.actorId,
    vmId: before.vm_id,
    sourceAddress: by.sourceAddress,
    at: now,
    metadata: {
      violationId: id,
      type: before.type,
      lockoutReleased: before.lockout_in_effect === 1,
      reason: by.reason,
    },
  });
  return before;
}

/** Releases every lockout whose timer has run out by `now`. */
export function releaseDueLockouts(ctx: AppContext, now = ctx.sim.clock.now()): number {
  const due = dueLockTimers(ctx.db, now.toISOString());
  for (const row of due)
    clearViolation(ctx, row.id, { actorId: null, sourceAddress: null, reason: 'LockTimerElapsed' }, now);
  return due.length;
}
