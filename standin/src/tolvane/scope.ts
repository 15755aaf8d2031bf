// The scope of a Tolvane rule, override or approval as the requests carry it: the organisation, one
// employee or one machine that the administrator may see. Labels are display texts only.
import type { AdminRow } from '../admin/store.ts';
import type { AppContext } from '../context.ts';
import { ServiceError, badRequest, notFound } from '../http/errors.ts';
import { checkStoredText, optionalString } from '../http/validate.ts';
import { assignableEmployees } from '../policies/store.ts';
import { canViewVm, getVm } from '../workstations/store.ts';
import { requireOrgWide } from '../access/org-scope.ts';

export interface StoredScope {
  scopeLevel: number;
  /** '' for the organisation. */
  scopeSubjectId: string;
  scopeLabel: string | null;
}

export const ORGANIZATION_SCOPE: StoredScope = { scopeLevel: 0, scopeSubjectId: '', scopeLabel: null };

export function visibleVmOrThrow(ctx: AppContext, admin: AdminRow, vmId: string): void {
  // A machine the administrator may not see answers as if it did not exist.
  if (!getVm(ctx.db, vmId) || !canViewVm(ctx.db, admin, vmId)) throw notFound('No such virtual machine.');
}

function label(body: Record<string, unknown>, fallback: string): string {
  const given = optionalString(body, 'scopeLabel')?.trim();
  const text = given ? checkStoredText(given, 'scopeLabel') : fallback;
  if (text.length > 200)
    throw new ServiceError(
      400,
      'scopeLabel must be at most 200 characters.',
      'invalid_request',
      'scopeLabel',
    );
  return text;
}

/** The scope of a request body among the allowed levels (0, 4 and 6 are the ones the console offers). */
export function scopeOf(
  ctx: AppContext,
  admin: AdminRow,
  body: Record<string, unknown>,
  levels: readonly number[] = [0, 4, 6],
): StoredScope {
  const level = body.scopeLevel;
  if (typeof level !== 'number' || !levels.includes(level))
    throw new ServiceError(
      400,
      `scopeLevel must be one of ${levels.join(', ')}.`,
      'invalid_request',
      'scopeLevel',
    );
  if (level === 0) {
    requireOrgWide(admin);
    return ORGANIZATION_SCOPE;
  }
  const subject = body.scopeSubjectId;
  if (typeof subject !== 'string' || subject.trim() === '')
    throw new ServiceError(
      400,
      'scopeSubjectId is required for this scope.',
      'invalid_request',
      'scopeSubjectId',
    );
  if (level === 6) {
    visibleVmOrThrow(ctx, admin, subject);
    const vm = getVm(ctx.db, subject)!;
    return { scopeLevel: 6, scopeSubjectId: subject, scopeLabel: label(body, vm.name) };
  }
  const employee = assignableEmployees(ctx.db, admin).find((e) => e.id === subject);
  if (!employee) throw notFound('No such employee.');
  return {
    scopeLevel: 4,
    scopeSubjectId: subject,
    scopeLabel: label(body, `Employee: ${employee.displayName}`),
  };
}

export function scopeRecord(s: {
  scope_level: number;
  scope_subject_id: string;
  scope_label: string | null;
}): {
  scopeLevel: number;
  scopeSubjectId: string | null;
  scopeLabel: string | null;
} {
  return {
    scopeLevel: s.scope_level,
    scopeSubjectId: s.scope_level === 0 ? null : s.scope_subject_id,
    scopeLabel: s.scope_level === 0 ? null : s.scope_label,
  };
}

/** Organisation entries, and those of machines and employees the administrator may see. */
export function scopeVisible(
  ctx: AppContext,
  admin: AdminRow,
): (s: { scope_level: number; scope_subject_id: string }) => boolean {
  let employees: Set<string> | null = null;
  return (s) => {
    if (s.scope_level === 6) return canViewVm(ctx.db, admin, s.scope_subject_id);
    if (s.scope_level === 4) {
      employees ??= new Set(assignableEmployees(ctx.db, admin).map((e) => e.id));
      return employees.has(s.scope_subject_id);
    }
    return true;
  };
}

/** The machine a scope names, for the audit trail's machine column; null above machine level. */
export function scopeVmId(s: { scopeLevel: number; scopeSubjectId: string }): string | null {
  return s.scopeLevel === 6 ? s.scopeSubjectId : null;
}

/** A stored entry the administrator may see; one they may not answers as if it did not exist. */
export function visibleOr404<T extends { scope_level: number; scope_subject_id: string }>(
  ctx: AppContext,
  row: T | undefined,
  admin: AdminRow,
  what: string,
): T {
  if (!row || !scopeVisible(ctx, admin)(row)) throw notFound(`No such ${what}.`);
  return row;
}

export function fieldError(field: string, message: string): ServiceError {
  return new ServiceError(400, message, 'invalid_request', field);
}

export { badRequest };
