import type { Area } from '../context.ts';
import { auditRoutes } from './routes.ts';
import { seedAuditHistory } from './seed.ts';
import { auditMigrations } from './store.ts';

/** The audit trail every area writes to; its reads and export, and a few days of demo history. */
export const auditArea: Area = {
  name: 'audit',
  migrations: auditMigrations,
  seed: seedAuditHistory,
  routes: auditRoutes,
};
