// Named policies: list, detail, create, new versions of the rules, rename, delete, assignments to
// scopes, built-in templates and applying one as a new policy. Reads need TolvaneView, changes
// TolvaneManagePolicy; every change is audited.
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import { currentAdmin } from '../access/request.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText, optionalString } from '../http/validate.ts';
import { assignableEmployees } from '../policies/store.ts';
import { canViewVm, getVm } from '../workstations/store.ts';
import { getCategory, getService } from './catalog-store.ts';
import { auditAs, requirePermission } from './guard.ts';
import { targetText, validateRules, type PolicyRule } from './policies-logic.ts';
import {
  addVersion,
  allPolicies,
  assignments,
  currentVersion,
  deleteAssignment,
  deletePolicy,
  findAssignment,
  getAssignment,
  getPolicy,
  insertAssignment,
  insertPolicy,
  policyNamed,
  renamePolicy,
  seedTemplates,
  versionCount,
  type AssignmentRow,
  type PolicyRow,
} from './policies-store.ts';
import { fieldError, visibleVmOrThrow } from './scope.ts';

const LEVEL_NAMES = ['Organization', 'Department', 'Team', 'Role', 'Employee', 'VmGroup', 'Vm'];

function text(body: Record<string, unknown>, name: string, max: number, required: boolean): string | null {
  const raw = optionalString(body, name)?.trim() ?? '';
  if (raw === '') {
    if (required) throw fieldError(name, `${name} is required.`);
    return null;
  }
  if (raw.length > max) throw fieldError(name, `${name} must be at most ${max} characters.`);
  return checkStoredText(raw, name);
}

export async function policyRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const view = requirePermission(ctx, 'TolvaneView');
  const manage = requirePermission(ctx, 'TolvaneManagePolicy');
  const now = (): Date => ctx.sim.clock.now();
  const audit = auditAs(ctx);
  const exists = (kind: 'Service' | 'Category', key: string): boolean =>
    kind === 'Service' ? getService(ctx.db, key) !== undefined : getCategory(ctx.db, key) !== undefined;
  const names = (kind: 'Service' | 'Category', key: string): string | undefined =>
    kind === 'Service' ? getService(ctx.db, key)?.name : getCategory(ctx.db, key)?.name;

  /** Assignments to machines or employees the administrator cannot see are left out. */
  const assignmentVisible = (admin: AdminRow): ((a: AssignmentRow) => boolean) => {
    let employees: Set<string> | null = null;
    return (a) => {
      if (a.scope_level === 6) return canViewVm(ctx.db, admin, a.subject);
      if (a.scope_level === 4) {
        employees ??= new Set(assignableEmployees(ctx.db, admin).map((e) => e.id));
        return employees.has(a.subject);
      }
      return true;
    };
  };

  const policyOr404 = (id: string): PolicyRow => {
    const p = getPolicy(ctx.db, id);
    if (!p) throw notFound('No such policy.');
    return p;
  };
  const editable = (id: string): PolicyRow => {
    const p = policyOr404(id);
    if (p.is_template === 1)
      throw badRequest('Templates cannot be changed; apply one as a new policy.', 'template');
    return p;
  };
  const uniqueName = (name: string, except: string | null): void => {
    const clash = policyNamed(ctx.db, name);
    if (clash && clash.id !== except) throw conflict('A policy with this name already exists.');
  };

  app.get('/api/tolvane/policies', view, async () =>
    allPolicies(ctx.db).map((p) => ({
      id: p.id,
      name: p.name,
      description: p.description,
      isTemplate: p.is_template === 1,
      ruleCount: p.rule_count,
      assignmentCount: p.assignment_count,
      versionCount: p.version_count,
    })),
  );

  app.get<{ Params: { id: string } }>('/api/tolvane/policies/:id', view, async (request) => {
    const p = policyOr404(request.params.id);
    const version = currentVersion(ctx.db, p.id);
    const visible = assignmentVisible(currentAdmin(request));
    const all = assignments(ctx.db, p.id);
    const rules = version ? (JSON.parse(version.rules) as PolicyRule[]) : [];
    return {
      id: p.id,
      name: p.name,
      description: p.description,
      isTemplate: p.is_template === 1,
      ruleCount: rules.length,
      assignmentCount: all.length,
      versionCount: versionCount(ctx.db, p.id),
      ...(version
        ? {
            currentVersion: {
              versionNumber: version.version_number,
              hash: version.hash,
              note: version.note,
              createdUtc: version.created_utc,
              rules: rules.map((r) => ({ ...r, target: targetText(r, names) })),
            },
          }
        : {}),
      assignments: all.filter(visible).map((a) => ({
        id: a.id,
        scopeLevel: a.scope_level,
        scopeLevelName: LEVEL_NAMES[a.scope_level] ?? String(a.scope_level),
        scopeLabel: a.label,
      })),
    };
  });

  app.post('/api/tolvane/policies', manage, async (request, reply) => {
    const body = bodyObject(request.body);
    const name = text(body, 'name', 100, true)!;
    const description = text(body, 'description', 500, false);
    const rules = validateRules(body.rules ?? [], exists);
    uniqueName(name, null);
    const policy = ctx.db.transaction(() => {
      const p = insertPolicy(ctx.db, { name, description, isTemplate: false, templateKey: null }, now());
      addVersion(ctx.db, p.id, rules, null, currentAdmin(request).id, now());
      return p;
    })();
    audit(request, 'TolvanePolicyCreated', { policyId: policy.id, name, rules: rules.length });
    return reply.code(201).send({ id: policy.id });
  });

  app.put<{ Params: { id: string } }>('/api/tolvane/policies/:id/rules', manage, async (request, reply) => {
    const p = editable(request.params.id);
    const body = bodyObject(request.body);
    const rules = validateRules(body.rules, exists);
    const note = text(body, 'note', 500, false);
    const v = addVersion(ctx.db, p.id, rules, note, currentAdmin(request).id, now());
    audit(request, 'TolvanePolicyVersioned', {
      policyId: p.id,
      name: p.name,
      versionNumber: v.version_number,
      hash: v.hash,
      rules: rules.length,
      assignments: assignments(ctx.db, p.id).length,
    });
    return reply.code(200).send({ versionNumber: v.version_number, hash: v.hash });
  });

  app.put<{ Params: { id: string } }>('/api/tolvane/policies/:id', manage, async (request, reply) => {
    const p = editable(request.params.id);
    const body = bodyObject(request.body);
    const name = text(body, 'name', 100, true)!;
    const description = text(body, 'description', 500, false);
    uniqueName(name, p.id);
    renamePolicy(ctx.db, p.id, name, description);
    audit(request, 'TolvanePolicyRenamed', { policyId: p.id, previousName: p.name, name });
    return reply.code(204).send();
  });

  app.delete<{ Params: { id: string } }>('/api/tolvane/policies/:id', manage, async (request, reply) => {
    const p = policyOr404(request.params.id);
    deletePolicy(ctx.db, p.id);
    audit(request, 'TolvanePolicyRemoved', { policyId: p.id, name: p.name, template: p.is_template === 1 });
    return reply.code(204).send();
  });

  app.post<{ Params: { id: string } }>(
    '/api/tolvane/policies/:id/assignments',
    manage,
    async (request, reply) => {
      const p = editable(request.params.id);
      const admin = currentAdmin(request);
      const body = bodyObject(request.body);
      const level = body.scopeLevel;
      if (typeof level !== 'number' || !Number.isInteger(level) || level < 0 || level > 6)
        throw fieldError('scopeLevel', 'scopeLevel must be a scope level from 0 to 6.');
      const given = text(body, 'label', 200, false);
      let subject = '';
      let label: string | null;
      if (level === 0) {
        label = 'Organization';
      } else if (level === 6) {
        const vmId = optionalString(body, 'subjectId')?.trim();
        if (!vmId) throw fieldError('subjectId', 'subjectId is required for a machine assignment.');
        visibleVmOrThrow(ctx, admin, vmId);
        subject = vmId;
        label = given ?? getVm(ctx.db, vmId)!.name;
      } else if (level === 4) {
        const id = optionalString(body, 'subjectId')?.trim();
        if (!id) throw fieldError('subjectId', 'subjectId is required for an employee assignment.');
        const employee = assignableEmployees(ctx.db, admin).find((e) => e.id === id);
        if (!employee) throw notFound('No such employee.');
        subject = id;
        label = given ?? `Employee: ${employee.displayName}`;
      } else {
        // A department (or other named group) is named by its text; without one it would name nothing.
        const key = text(body, 'subjectKey', 100, false);
        if (!key)
          throw fieldError('subjectKey', `subjectKey is required for a ${LEVEL_NAMES[level]} assignment.`);
        subject = key;
        label = given ?? `${LEVEL_NAMES[level]}: ${key}`;
      }
      if (findAssignment(ctx.db, p.id, level, subject))
        throw conflict('The policy is already assigned there.');
      const a = insertAssignment(ctx.db, { policyId: p.id, scopeLevel: level, subject, label }, now());
      audit(
        request,
        'TolvanePolicyAssigned',
        { policyId: p.id, name: p.name, assignmentId: a.id, scopeLevel: level, scopeLabel: label },
        level === 6 ? subject : null,
      );
      return reply.code(201).send({ id: a.id });
    },
  );

  app.delete<{ Params: { assignmentId: string } }>(
    '/api/tolvane/policies/assignments/:assignmentId',
    manage,
    async (request, reply) => {
      const a = getAssignment(ctx.db, request.params.assignmentId);
      if (!a || !assignmentVisible(currentAdmin(request))(a)) throw notFound('No such assignment.');
      deleteAssignment(ctx.db, a.id);
      const p = getPolicy(ctx.db, a.policy_id);
      audit(
        request,
        'TolvanePolicyUnassigned',
        {
          policyId: a.policy_id,
          name: p?.name ?? null,
          assignmentId: a.id,
          scopeLevel: a.scope_level,
          scopeLabel: a.label,
        },
        a.scope_level === 6 ? a.subject : null,
      );
      return reply.code(204).send();
    },
  );

  app.post('/api/tolvane/policies/templates/seed', manage, async (request) => {
    const seeded = seedTemplates(ctx.db, now());
    if (seeded > 0) audit(request, 'TolvanePolicyCreated', { templates: seeded });
    return { seeded };
  });

  app.post<{ Params: { id: string } }>('/api/tolvane/policies/:id/apply', manage, async (request, reply) => {
    const template = policyOr404(request.params.id);
    if (template.is_template !== 1) throw badRequest('Only a template can be applied.', 'not_template');
    const body = bodyObject(request.body);
    const name = text(body, 'name', 100, true)!;
    const description = text(body, 'description', 500, false) ?? template.description;
    uniqueName(name, null);
    const version = currentVersion(ctx.db, template.id);
    const rules = version ? (JSON.parse(version.rules) as PolicyRule[]) : [];
    const policy = ctx.db.transaction(() => {
      const p = insertPolicy(ctx.db, { name, description, isTemplate: false, templateKey: null }, now());
      addVersion(ctx.db, p.id, rules, `From template “${template.name}”`, currentAdmin(request).id, now());
      return p;
    })();
    audit(request, 'TolvanePolicyCreated', {
      policyId: policy.id,
      name,
      fromTemplate: template.name,
      rules: rules.length,
    });
    return reply.code(201).send({ id: policy.id });
  });
}
