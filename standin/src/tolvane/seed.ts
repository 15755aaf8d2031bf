import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { seedDefaultCatalog, upsertRule } from './catalog-store.ts';
import { reportFilterEvent } from './events.ts';
import { seedDefaultDenylist } from './lists-store.ts';
import { seedTemplates } from './policies-store.ts';
import { saveRetentionDays, saveSeverityPolicy, severityPolicy, RETENTION } from './events-store.ts';

/** A repeatable sequence, so the demo history is the same on every reset. */
function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/**
 * The default catalog, a few organisation rules and one machine override, and three days of events over
 * the estate (the seeded history raises no new incidents; one event points at the seeded filter incident).
 */
export function seedTolvane(ctx: AppContext): void {
  const now = ctx.sim.clock.now();
  seedDefaultCatalog(ctx.db, now);
  seedDefaultDenylist(ctx.db, now);
  seedTemplates(ctx.db, now);
  saveSeverityPolicy(ctx.db, severityPolicy(ctx.db));
  saveRetentionDays(ctx.db, RETENTION.initial);
  const org = (
    kind: 'Service' | 'Category',
    key: string,
    action: 'Block' | 'Allow',
    reason: string | null,
  ): void => {
    upsertRule(
      ctx.db,
      {
        targetKind: kind,
        targetKey: key,
        action,
        scopeLevel: 0,
        scopeSubjectId: '',
        scopeLabel: null,
        reason,
      },
      now,
    );
  };
  org('Category', 'anonymizers', 'Block', 'Hides traffic from the filter');
  org('Category', 'file-sharing', 'Block', 'Company data stays on company drives');
  org('Service', 'box-personal', 'Allow', 'Used with partners');
  org('Service', 'pastebin', 'Block', null);
  const vms = allVms(ctx.db).filter((v) => v.enrollment_state === 'Enrolled');
  const designer = vms[2 % Math.max(1, vms.length)];
  if (designer) {
    upsertRule(
      ctx.db,
      {
        targetKind: 'Service',
        targetKey: 'wetransfer',
        action: 'Allow',
        scopeLevel: 6,
        scopeSubjectId: designer.id,
        scopeLabel: `${designer.employee_name} · ${designer.name}`,
        reason: 'Sends artwork to the printer',
      },
      now,
    );
  }
  if (vms.length === 0) return;
  const random = seeded(23);
  const span = 3 * 86_400_000;
  for (let i = 0; i < 240; i++) {
    const vm = vms[Math.floor(random() * vms.length)]!;
    const at = new Date(now.getTime() - Math.floor(random() * span));
    reportFilterEvent(ctx, vm, random, at, false);
  }
  const incident = ctx.db
    .prepare(
      "SELECT id, vm_id FROM security_violations WHERE source = 'Tolvane' ORDER BY detected_utc DESC LIMIT 1",
    )
    .get() as { id: string; vm_id: string } | undefined;
  if (incident) {
    ctx.db
      .prepare(
        `UPDATE tolvane_events SET security_violation_id = ? WHERE id = (
           SELECT id FROM tolvane_events WHERE vm_id = ? AND result = 'Blocked' ORDER BY occurred_utc DESC LIMIT 1)`,
      )
      .run(incident.id, incident.vm_id);
  }
}
