import type { Area } from '../context.ts';
import { auditRoutes } from './routes.ts';
import { seedAuditHistory } from './seed.ts';

/** The audit trail's reads and export, and a few days of demo history (the table itself is the audit area's). */
export const auditTrailArea: Area = { name: 'audit-trail', seed: seedAuditHistory, routes: auditRoutes };
