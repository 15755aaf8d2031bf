// Events the filter reports from the machines: a machine reaches a catalog service and the rules in
// force decide; now and then a bypass or tamper attempt. Events at or above the severity policy's
// threshold raise a Security Center incident (without a lockout: the filter has already acted).
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { insertViolation } from '../security/store.ts';
import { allVms, type VmRow } from '../workstations/store.ts';
import { allCategories, allRules, allServices } from './catalog-store.ts';
import { rulesByTarget, serviceRecord } from './effective.ts';
import { insertEvent, severityPolicy, severityRank, type EventInput, type Severity } from './events-store.ts';

const RISK_SEVERITY: Record<string, Severity> = { Low: 'Low', Medium: 'Medium', High: 'High' };

interface Drawn {
  event: Omit<EventInput, 'occurredUtc' | 'vmId' | 'employeeName' | 'securityViolationId'>;
  incident: string | null;
}

/** One thing a machine did, decided by the rules in force for it. */
function draw(ctx: AppContext, vm: VmRow, random: () => number): Drawn | null {
  const roll = random();
  if (roll < 0.03) {
    return {
      event: {
        line: 'Tried to stop the filter service',
        reason: 'Protected service',
        result: 'Blocked',
        kind: 'Tamper',
        severity: 'Critical',
        domain: null,
      },
      incident: 'TamperAttempt',
    };
  }
  if (roll < 0.07) {
    return {
      event: {
        line: 'DNS over HTTPS to dns.example-resolver.net',
        reason: 'Encrypted DNS outside the filter',
        result: 'Blocked',
        kind: 'Bypass',
        severity: 'High',
        domain: 'dns.example-resolver.net',
      },
      incident: 'BypassAttempt',
    };
  }
  const services = allServices(ctx.db);
  if (services.length === 0) return null;
  const s = services[Math.floor(random() * services.length)]!;
  const categories = new Map(allCategories(ctx.db).map((c) => [c.key, c]));
  const record = serviceRecord(
    s,
    categories.get(s.category_key),
    rulesByTarget(allRules(ctx.db)),
    () => true,
    vm.id,
  );
  const domains = record.domains.length > 0 ? record.domains : [s.key];
  const domain = domains[Math.floor(random() * domains.length)]!;
  const viaApp = record.executables.length > 0 && random() < 0.25;
  const kind = viaApp ? 'Application' : random() < 0.6 ? 'DnsQuery' : 'WebRequest';
  const what = viaApp ? record.executables[0]! : domain;
  if (record.effective.blocked) {
    return {
      event: {
        line: `${what} blocked (${record.name})`,
        reason: record.effective.explanation,
        result: 'Blocked',
        kind,
        severity: RISK_SEVERITY[record.risk] ?? 'Low',
        domain,
      },
      incident: record.risk === 'High' ? 'DnsHighRiskServiceBlocked' : 'DnsBlockedDomain',
    };
  }
  if (record.risk === 'High') {
    return {
      event: {
        line: `${what} reached (${record.name})`,
        reason: `High-risk service in ${record.categoryName}`,
        result: 'Alerted',
        kind,
        severity: 'Medium',
        domain,
      },
      incident: null,
    };
  }
  return {
    event: {
      line: `${what} reached (${record.name})`,
      reason: null,
      result: 'Allowed',
      kind,
      severity: 'Informational',
      domain,
    },
    incident: null,
  };
}

/** Records one event on the machine; returns its id, or null when there was nothing to report. */
export function reportFilterEvent(
  ctx: AppContext,
  vm: VmRow,
  random: () => number,
  at: Date,
  raiseIncidents = true,
): string | null {
  const drawn = draw(ctx, vm, random);
  if (!drawn) return null;
  const policy = severityPolicy(ctx.db);
  let violationId: string | null = null;
  if (drawn.incident && raiseIncidents) {
    const incidentSeverity = policy.byIncident[drawn.incident] ?? drawn.event.severity;
    if (severityRank(incidentSeverity) >= severityRank(policy.notifyAtOrAbove)) {
      const v = insertViolation(ctx.db, {
        vm_id: vm.id,
        type: drawn.incident,
        severity: incidentSeverity,
        source: 'Tolvane',
        policy_label: 'Default protection',
        employee_name: vm.employee_name || null,
        windows_user: null,
        detail: drawn.event.line,
        target_url: drawn.event.domain ? `https://${drawn.event.domain}` : null,
        target_application: null,
        detected_utc: at.toISOString(),
        screenshot_ref: null,
        requires_lockout: 0,
        violation_lockout_enabled: 0,
        lockout_in_effect: 0,
        auto_clear_utc: null,
        cleared_utc: null,
      });
      violationId = v.id;
      recordAudit(ctx.db, {
        eventType: 'SecurityViolationReported',
        vmId: vm.id,
        at,
        metadata: {
          violationId: v.id,
          type: v.type,
          severity: v.severity,
          source: 'Tolvane',
          lockout: false,
        },
      });
    }
  }
  return insertEvent(ctx.db, {
    ...drawn.event,
    occurredUtc: at.toISOString(),
    vmId: vm.id,
    employeeName: vm.employee_name || null,
    securityViolationId: violationId,
  });
}

/**
 * A simulation step: now and then an enrolled, online machine reports something. Incidents follow the
 * simulation's violations switch, so pausing violations keeps the Security Center still.
 */
export function simulateFilterEvents(
  ctx: AppContext,
  random: () => number,
  now: Date,
  raiseIncidents: boolean,
): void {
  if (random() >= 0.3) return;
  const online = allVms(ctx.db).filter((v) => v.status === 'Online' && v.enrollment_state === 'Enrolled');
  if (online.length === 0) return;
  reportFilterEvent(ctx, online[Math.floor(random() * online.length)]!, random, now, raiseIncidents);
}
