import type { FastifyInstance } from 'fastify';
import type { Area } from './context.ts';
import { buildService, type BuildOptions } from './build.ts';
import { adminArea } from './admin/area.ts';
import { authArea } from './auth/area.ts';
import { workstationsArea } from './workstations/area.ts';
import { employeesArea } from './employees/area.ts';
import { breaksArea } from './breaks/area.ts';
import { messagesArea } from './messages/area.ts';
import { securityArea } from './security/area.ts';
import { policiesArea } from './policies/area.ts';
import { installsArea } from './installs/area.ts';
import { filterArea } from './filter/area.ts';
import { activityArea } from './activity/area.ts';
import { mediaArea } from './media/area.ts';
import { auditArea } from './audit/area.ts';
import { viewingArea } from './viewing/area.ts';
import { operationsArea } from './operations/area.ts';
import { credentialsArea } from './credentials/area.ts';
import { workspaceArea } from './workspace/area.ts';
import { tolvaneArea } from './tolvane/area.ts';
import { reportsArea } from './reports/area.ts';

export type { BuildOptions };

/**
 * The areas of the service, in schema and seed order (a table may refer only to tables of earlier areas,
 * and a seed may read what earlier seeds wrote). A new area adds its folder and one line here.
 */
export const AREAS: readonly Area[] = [
  adminArea,
  authArea,
  workstationsArea,
  employeesArea,
  breaksArea,
  messagesArea,
  securityArea,
  policiesArea,
  installsArea,
  filterArea,
  activityArea,
  mediaArea,
  auditArea,
  operationsArea,
  viewingArea(),
  credentialsArea,
  workspaceArea,
  tolvaneArea,
  reportsArea,
];

/** The stand-in in-process; the caller listens (port 0 in tests) and closes. */
export function buildApp(options: BuildOptions = {}): Promise<FastifyInstance> {
  return buildService(AREAS, options);
}
