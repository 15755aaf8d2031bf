// A mix of policies and consents on the online demo machines, so every combination of capabilities
// can be shown: everything; policy on but no consent given; consent given but audio off by policy;
// no employee account (view and chat only). The rest keep the global policy (view and chat).

import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';

interface Mix {
  vmCode: string;
  policy: { audio: boolean; remoteControl: boolean; microphone: boolean; twoWayChat: boolean };
  consent: { audio: boolean; remoteControl: boolean; microphone: boolean };
}

export const CAPABILITY_MIX: Mix[] = [
  {
    vmCode: 'VM-0001',
    policy: { audio: true, remoteControl: true, microphone: true, twoWayChat: true },
    consent: { audio: true, remoteControl: true, microphone: true },
  },
  {
    vmCode: 'VM-0002',
    policy: { audio: true, remoteControl: true, microphone: true, twoWayChat: true },
    consent: { audio: false, remoteControl: false, microphone: false },
  },
  {
    vmCode: 'VM-0004',
    policy: { audio: true, remoteControl: true, microphone: true, twoWayChat: false },
    consent: { audio: false, remoteControl: false, microphone: false },
  },
  {
    vmCode: 'VM-0005',
    policy: { audio: false, remoteControl: true, microphone: true, twoWayChat: true },
    consent: { audio: true, remoteControl: true, microphone: true },
  },
];

export function seedViewingCapabilities(ctx: AppContext): void {
  const { db } = ctx;
  const now = new Date().toISOString();
  const byCode = new Map(allVms(db).map((v) => [v.vm_code, v]));
  for (const mix of CAPABILITY_MIX) {
    const vm = byCode.get(mix.vmCode);
    if (!vm) continue;
    const own = db.prepare('SELECT toggles FROM vm_monitoring_policies WHERE vm_id = ?').get(vm.id) as
      { toggles: string } | undefined;
    const global = db.prepare('SELECT toggles FROM global_monitoring_policy WHERE id = 1').get() as
      { toggles: string } | undefined;
    const base = JSON.parse(own?.toggles ?? global?.toggles ?? '{}') as Record<string, unknown>;
    db.prepare(
      `INSERT INTO vm_monitoring_policies (vm_id, toggles, version, updated_utc) VALUES (?, ?, 1, ?)
       ON CONFLICT (vm_id) DO UPDATE SET toggles = excluded.toggles, version = version + 1, updated_utc = excluded.updated_utc`,
    ).run(vm.id, JSON.stringify({ ...base, ...mix.policy }), now);
    db.prepare(
      `UPDATE employee_accounts SET audio_consent_granted_utc = ?, remote_control_consent_granted_utc = ?,
         microphone_consent_granted_utc = ? WHERE virtual_machine_id = ?`,
    ).run(
      mix.consent.audio ? now : null,
      mix.consent.remoteControl ? now : null,
      mix.consent.microphone ? now : null,
      vm.id,
    );
  }
}
