// Where each attention alert is acted on: a section of the console, or one machine's drawer (on the
// tab that holds the action). An alert about several machines goes to their list; about one, to it.
import type { SectionId } from '../sections';
import type { AlertInputs, AlertKind, AttentionAlert } from './alerts';

export interface AlertLink {
  /** The link's text. */
  label: string;
  section: SectionId;
  /** One machine's drawer on the Virtual Machines page, and the tab to open. */
  details?: { id: string; tab?: string };
}

const MACHINE_STATUS: Partial<Record<AlertKind, (row: AlertInputs['rows'][number]) => boolean>> = {
  captureFailed: (row) => row.captureState === 'CaptureFailed',
  vmError: (row) => row.status === 'error' && row.captureState !== 'CaptureFailed',
  vmSilent: (row) => row.status === 'offline' || row.status === 'agentStopped',
  agentUpdate: (row) => row.status === 'updateRequired',
};

/** The link for an alert, or null when there is nowhere to go (or the section is not offered). */
export function alertLink(
  alert: AttentionAlert,
  inputs: AlertInputs,
  allowed: readonly SectionId[],
): AlertLink | null {
  const link = ((): AlertLink | null => {
    switch (alert.kind) {
      case 'tamperLockout':
      case 'maintenanceMode':
        return { label: 'Open Security Center', section: 'security' };
      case 'installPending': {
        const first = inputs.pendingInstalls.find((p) =>
          inputs.rows.some((r) => r.id === p.virtualMachineId),
        );
        return first
          ? {
              label: 'Open Software tab',
              section: 'vms',
              details: { id: first.virtualMachineId, tab: 'software' },
            }
          : { label: 'Open Virtual Machines', section: 'vms' };
      }
      case 'breakOverstay':
      case 'breakActive':
        return { label: 'Open Employees', section: 'employees' };
      case 'liveStatusDown':
        return null;
      default: {
        const matches = MACHINE_STATUS[alert.kind];
        const rows = matches ? inputs.rows.filter(matches) : [];
        return rows.length === 1
          ? { label: 'Open details', section: 'vms', details: { id: rows[0]!.id } }
          : { label: 'Open Virtual Machines', section: 'vms' };
      }
    }
  })();
  return link && allowed.includes(link.section) ? link : null;
}

/** What a dismissal hides: this alert as it reads now; a change to it shows it again. */
export function alertSignature(alert: AttentionAlert): string {
  return `${alert.kind}\n${alert.title}\n${alert.body}`;
}
