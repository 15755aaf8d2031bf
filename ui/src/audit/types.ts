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
