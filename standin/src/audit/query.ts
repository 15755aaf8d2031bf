// The filters and paging of the audit list and its export, read from the request's query.
import { badRequest } from '../http/errors.ts';
import { queryInt, queryTime } from '../http/validate.ts';
import type { AuditFilter } from './store.ts';

export type { AuditFilter };

export const DEFAULT_AUDIT_PAGE_SIZE = 50;
export const MAX_AUDIT_PAGE_SIZE = 500;

function queryText(query: Record<string, unknown>, name: string): string | undefined {
  const raw = query[name];
  if (raw === undefined || raw === '') return undefined;
  if (typeof raw !== 'string') throw badRequest(`${name} must be given once.`);
  if (raw.length > 500) throw badRequest(`${name} is too long.`);
  return raw;
}

/** The filter part of the query; times are normalised so that they compare as stored. */
export function auditFilterFromQuery(rawQuery: unknown): AuditFilter {
  const query = (rawQuery ?? {}) as Record<string, unknown>;
  const filter: AuditFilter = {};
  const vm = queryText(query, 'virtualMachineId');
  const actor = queryText(query, 'actorId');
  const type = queryText(query, 'eventType');
  const search = queryText(query, 'search')?.trim();
  if (vm) filter.virtualMachineId = vm;
  if (actor) filter.actorId = actor;
  if (type) filter.eventType = type;
  if (search) filter.search = search;
  const none = new Date(NaN);
  const from = queryTime(query, 'fromUtc', none);
  const to = queryTime(query, 'toUtc', none);
  if (!Number.isNaN(from.getTime())) filter.fromUtc = from.toISOString();
  if (!Number.isNaN(to.getTime())) filter.toUtc = to.toISOString();
  return filter;
}

export function auditPagingFromQuery(rawQuery: unknown): { page: number; pageSize: number } {
  const page = queryInt(rawQuery, 'page', 1);
  const pageSize = Math.min(queryInt(rawQuery, 'pageSize', DEFAULT_AUDIT_PAGE_SIZE), MAX_AUDIT_PAGE_SIZE);
  return { page, pageSize };
}
