// Records of the audit-event reads, with the service's field names.

export interface AuditEvent {
  id: string;
  utcTimestamp: string;
  eventType?: string | null;
  actorId?: string | null;
  vmId?: string | null;
  sourceAddress?: string | null;
  result: string;
}

export interface AuditList {
  items: AuditEvent[];
  totalCount: number;
}

/** All optional; sent in this order when given. */
export interface AuditQuery {
  virtualMachineId?: string;
  actorId?: string;
  eventType?: string;
  fromUtc?: string;
  toUtc?: string;
  search?: string;
  page?: number;
  pageSize?: number;
}

/** Tracked time by category over a window (GET /api/activity/summary). */
export interface ActivitySummary {
  totalSeconds: number;
  productiveSeconds: number;
  neutralSeconds: number;
  unproductiveSeconds: number;
  /** Time no categorisation rule covers. */
  unknownSeconds: number;
  /** Largest first; present when asked for. */
  topApplications?: { applicationName: string; totalSeconds: number }[];
}

/** Each sent only when given. */
export interface ActivitySummaryQuery {
  vmId?: string;
  fromUtc?: string;
  toUtc?: string;
  topApplications?: number;
}
