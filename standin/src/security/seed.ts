import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { insertViolation } from './store.ts';

const HOUR = 3600_000;

/** A few outstanding and settled violations, two of them holding a lockout. */
export function seedViolations(ctx: AppContext): void {
  const vms = allVms(ctx.db);
  const now = Date.now();
  const at = (hoursAgo: number): string => new Date(now - hoursAgo * HOUR).toISOString();
  const plan = [
    {
      vm: 1,
      type: 'TamperAttempt',
      severity: 'Critical',
      hours: 2,
      lockout: true,
      detail: 'Tried to stop the monitoring service.',
    },
    {
      vm: 4,
      type: 'RemovalAttempt',
      severity: 'High',
      hours: 5,
      lockout: true,
      detail: 'Uninstaller for the agent was started.',
    },
    {
      vm: 2,
      type: 'PersonalAccountAccess',
      severity: 'Medium',
      hours: 7,
      lockout: false,
      url: 'https://mail.example.com',
    },
    {
      vm: 6,
      type: 'UnauthorizedSite',
      severity: 'Low',
      hours: 20,
      lockout: false,
      url: 'https://games.example.net',
    },
    {
      vm: 3,
      type: 'VpnProxyDetected',
      severity: 'High',
      hours: 30,
      lockout: false,
      app: 'openvpn.exe',
      cleared: 26,
    },
    {
      vm: 1,
      type: 'DnsPhishingBlocked',
      severity: 'High',
      hours: 50,
      lockout: false,
      url: 'https://login.examp1e.com',
      source: 'Tolvane',
      cleared: 49,
    },
  ];
  for (const p of plan) {
    const vm = vms[p.vm % Math.max(1, vms.length)];
    if (!vm) return;
    insertViolation(ctx.db, {
      vm_id: vm.id,
      type: p.type,
      severity: p.severity,
      source: p.source ?? 'Agent',
      policy_label: p.source === 'Tolvane' ? 'Default protection' : null,
      employee_name: vm.employee_name,
      windows_user: vm.employee_name ? vm.employee_name.toLowerCase().replace(/\s+/g, '.') : null,
      detail: p.detail ?? null,
      target_url: p.url ?? null,
      target_application: p.app ?? null,
      detected_utc: at(p.hours),
      screenshot_ref: null,
      requires_lockout: p.lockout ? 1 : 0,
      violation_lockout_enabled: p.lockout ? 1 : 0,
      lockout_in_effect: p.lockout ? 1 : 0,
      auto_clear_utc: null,
      cleared_utc: p.cleared !== undefined ? at(p.cleared) : null,
    });
  }
}
