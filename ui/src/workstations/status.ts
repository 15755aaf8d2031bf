// Workstation status: the service status turned into one of seven, with its label and colour,
// and the capture-state label.
//   workstationStatusOf('Online') === 'connected'     statusLabel('agentStopped') === 'Agent Stopped'
//   statusColour('updateRequired') === 'blue'          captureStateLabel('PausedLocked') === 'Paused — screen locked'
import type { WorkstationColour, WorkstationStatus } from './types';

const SERVICE_STATUS: ReadonlyMap<string, WorkstationStatus> = new Map([
  ['Online', 'connected'],
  ['Connecting', 'connecting'],
  ['Reconnecting', 'reconnecting'],
  ['AgentStopped', 'agentStopped'],
  ['UpdateRequired', 'updateRequired'],
  ['Error', 'error'],
]);

/** Exact, case-sensitive; anything unknown or absent is `offline`. */
export function workstationStatusOf(serviceStatus: string | null | undefined): WorkstationStatus {
  return (typeof serviceStatus === 'string' && SERVICE_STATUS.get(serviceStatus)) || 'offline';
}

export const WORKSTATION_STATUSES: readonly WorkstationStatus[] = [
  'connected',
  'connecting',
  'reconnecting',
  'agentStopped',
  'updateRequired',
  'error',
  'offline',
];

const LABELS: Readonly<Record<WorkstationStatus, string>> = {
  connected: 'Connected',
  connecting: 'Connecting',
  reconnecting: 'Reconnecting',
  agentStopped: 'Agent Stopped',
  updateRequired: 'Update Required',
  error: 'Error',
  offline: 'Offline',
};

const COLOURS: Readonly<Record<WorkstationStatus, WorkstationColour>> = {
  connected: 'green',
  connecting: 'amber',
  reconnecting: 'amber',
  agentStopped: 'grey',
  updateRequired: 'blue',
  error: 'red',
  offline: 'red',
};

export function statusLabel(status: WorkstationStatus): string {
  return LABELS[status];
}

export function statusColour(status: WorkstationStatus): WorkstationColour {
  return COLOURS[status];
}

/** Only a connected machine can be viewed live. */
export function canViewLive(status: WorkstationStatus): boolean {
  return status === 'connected';
}

/** The states in motion (their badge dot pulses, the card shows a spinner). */
export function isConnectingStatus(status: WorkstationStatus): boolean {
  return status === 'connecting' || status === 'reconnecting';
}

/** "Paused — screen locked", "Capture failed", "Starting…", or null for any other state. */
export function captureStateLabel(captureState: string | null | undefined): string | null {
  switch (captureState) {
    case 'PausedLocked':
      return 'Paused — screen locked';
    case 'CaptureFailed':
      return 'Capture failed';
    case 'Starting':
      return 'Starting…';
    default:
      return null;
  }
}
