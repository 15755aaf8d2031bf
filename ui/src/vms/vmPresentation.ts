// What only the Virtual Machines table shows: the chip order and the network colour.
import type { WorkstationStatus } from '../workstations/types';

/** The chips after "All VMs", in the page's order. */
export const FILTER_STATUSES: readonly WorkstationStatus[] = [
  'connected',
  'connecting',
  'reconnecting',
  'offline',
  'agentStopped',
  'updateRequired',
  'error',
];

export function netColour(label: string): 'green' | 'blue' | 'grey' {
  if (label === 'Excellent') return 'green';
  if (label === 'Good') return 'blue';
  return 'grey';
}
