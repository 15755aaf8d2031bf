// What the audit search looks for. The table shows names (administrators, machines) and event labels,
// while the service's free-text search matches only the result, the source address and the metadata;
// so a search that names one administrator, one machine or one event type becomes that filter, and
// anything else goes to the service as free text.
import { AUDIT_EVENT_TYPES, eventTypeLabel } from '../audit/eventTypes';
import type { AuditQuery } from '../audit/types';

export interface AuditSearch {
  query: Pick<AuditQuery, 'actorId' | 'virtualMachineId' | 'eventType' | 'search'>;
  /** What the search was taken as, for the line under the filters; null for free text. */
  matched: string | null;
}

const RESULT_TERMS = new Set(['success', 'denied', 'failed', 'abandoned']);

/** The one entry whose name is the text, else the one whose name contains it; null when none or several. */
function oneByName(names: Iterable<[string, string]>, text: string): [string, string] | null {
  const all = [...names];
  const exact = all.filter(([, name]) => name.toLowerCase() === text);
  if (exact.length === 1) return exact[0]!;
  if (exact.length > 1) return null;
  const partial = all.filter(([, name]) => name.toLowerCase().includes(text));
  return partial.length === 1 ? partial[0]! : null;
}

/**
 * The audit query for a trimmed search text: a machine, then an administrator, then an event type
 * (unless a type is already chosen) that the text names alone; otherwise the text itself.
 */
export function auditSearch(
  text: string,
  actorNames: ReadonlyMap<string, string>,
  vmNames: ReadonlyMap<string, string>,
  typeChosen: boolean,
): AuditSearch {
  const term = text.trim().toLowerCase();
  if (!term) return { query: {}, matched: null };
  // The results the chips search for are matched by the service itself.
  if (RESULT_TERMS.has(term)) return { query: { search: text.trim() }, matched: null };
  const vm = oneByName(vmNames, term);
  if (vm) return { query: { virtualMachineId: vm[0] }, matched: `machine ${vm[1]}` };
  const actor = oneByName(actorNames, term);
  if (actor) return { query: { actorId: actor[0] }, matched: `administrator ${actor[1]}` };
  if (!typeChosen) {
    const type = oneByName(
      AUDIT_EVENT_TYPES.map((t) => [t, eventTypeLabel(t)] as [string, string]),
      term,
    );
    if (type) return { query: { eventType: type[0] }, matched: `event ${type[1]}` };
  }
  return { query: { search: text.trim() }, matched: null };
}

/** The start of a local calendar day ("2026-03-01") as an ISO time, or undefined for no day. */
export function dayStartUtc(day: string): string | undefined {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(day)) return undefined;
  const [y, m, d] = day.split('-').map(Number);
  return new Date(y!, m! - 1, d!).toISOString();
}

/** The end of a local calendar day: the start of the next one. */
export function dayEndUtc(day: string): string | undefined {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(day)) return undefined;
  const [y, m, d] = day.split('-').map(Number);
  return new Date(y!, m! - 1, d! + 1).toISOString();
}
