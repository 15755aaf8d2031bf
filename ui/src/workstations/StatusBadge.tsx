// StatusBadge: a workstation's status as a pill with a dot, in the status colour; the dot pulses
// while the machine is connecting or reconnecting.
//   <StatusBadge status={row.status} />
import type { ReactElement } from 'react';
import { Badge, toneOfColour } from '../kit/Badge';
import { isConnectingStatus, statusColour, statusLabel } from './status';
import type { WorkstationStatus } from './types';

export interface StatusBadgeProps {
  status: WorkstationStatus;
  size?: 'md' | 'lg';
  className?: string;
}

export function StatusBadge({ status, size, className }: StatusBadgeProps): ReactElement {
  return (
    <Badge
      tone={toneOfColour(statusColour(status))}
      dot
      pulse={isConnectingStatus(status)}
      size={size}
      className={className}
      data-status={status}
    >
      {statusLabel(status)}
    </Badge>
  );
}
