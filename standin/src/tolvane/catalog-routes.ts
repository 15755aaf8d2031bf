// The catalog endpoints: services and categories with their effective state, rules per scope (single and
// bulk), seeding the default catalog, and custom services and categories. Reads need TolvaneView,
// changes TolvaneManagePolicy; every change is audited.
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import { currentAdmin } from '../access/request.ts';
import { requireOrgWide } from '../access/org-scope.ts';
import { ServiceError, badRequest, conflict, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText, optionalString, requiredString } from '../http/validate.ts';
import { canViewVm, getVm, visibleVmIds } from '../workstations/store.ts';
import {
  allCategories,
  allRules,
  allServices,
  deleteRule,
  deleteService,
  getCategory,
  getRule,
  getService,
  insertCustomCategory,
  saveCustomService,
  seedDefaultCatalog,
  serviceCounts,
  upsertRule,
  type RuleAction,
  type RuleInput,
  type RuleRow,
  type TargetKind,
} from './catalog-store.ts';
import { categoryRecord, rulesByTarget, serviceRecord } from './effective.ts';
import { auditAs, requirePermission } from './guard.ts';

const RISKS = ['Low', 'Medium', 'High'];
const DOMAIN = /^(?=.{1,253}$)(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\.)+[a-z]{2,63}$/;
const BULK_LIMIT = 500;

function visibleVmOrThrow(ctx: AppContext, admin: AdminRow, vmId: string): void {
  // A machine the administrator may not see answers as if it did not exist.
  if (!getVm(ctx.db, vmId) || !canViewVm(ctx.db, admin, vmId)) throw notFound('No such virtual machine.');
}

function viewedVm(ctx: AppContext, admin: AdminRow, query: unknown): string | null {
  const raw = (query as Record<string, unknown>).vmId;
  if (raw === undefined || raw === '') return null;
  if (typeof raw !== 'string') throw badRequest('vmId must be a text.');
  visibleVmOrThrow(ctx, admin, raw);
  return raw;
}

/** Organisation rules, and machine rules of the machines the administrator may see. */
function ruleVisibility(ctx: AppContext, admin: AdminRow): (r: RuleRow) => boolean {
  const visible = new Set(visibleVmIds(ctx.db, admin));
  return (r) => r.scope_level === 0 || visible.has(r.scope_subject_id);
}

function slug(name: string): string {
  return name
    .normalize('NFKC')
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, '-')
    .replace(/^-+|-+$/g, '');
}

function boundedText(body: Record<string, unknown>, name: string, label: string, max: number): string {
  const text = checkStoredText(requiredString(body, name, label).trim(), name, label);
  if (text.length > max) throw badRequest(`${label} must be at most ${max} characters.`);
  return text;
}

function targetKind(body: Record<string, unknown>): TargetKind {
  const kind = body.targetKind;
  if (kind !== 'Service' && kind !== 'Category')
    throw badRequest('targetKind must be "Service" or "Category".');
  return kind;
}

function action(body: Record<string, unknown>): RuleAction {
  const a = body.action;
  if (a !== 'Block' && a !== 'Allow') throw badRequest('action must be "Block" or "Allow".');
  return a;
}

/** The rule's scope: the organisation, or one machine the administrator may see. */
function ruleScope(
  ctx: AppContext,
  admin: AdminRow,
  body: Record<string, unknown>,
): Pick<RuleInput, 'scopeLevel' | 'scopeSubjectId' | 'scopeLabel'> {
  const level = body.scopeLevel;
  if (level === 0) {
    requireOrgWide(admin);
    return { scopeLevel: 0, scopeSubjectId: '', scopeLabel: null };
  }
  if (level !== 6) throw badRequest('scopeLevel must be 0 (organization) or 6 (one machine).');
  const vmId = requiredString(body, 'scopeSubjectId', 'scopeSubjectId');
  visibleVmOrThrow(ctx, admin, vmId);
  const vm = getVm(ctx.db, vmId)!;
  const given = optionalString(body, 'scopeLabel')?.trim();
  const label = given ? checkStoredText(given, 'scopeLabel') : `${vm.employee_name} · ${vm.name}`;
  if (label.length > 200) throw badRequest('scopeLabel must be at most 200 characters.');
  return { scopeLevel: 6, scopeSubjectId: vmId, scopeLabel: label };
}

function targetExists(ctx: AppContext, kind: TargetKind, key: string): boolean {
  return kind === 'Service' ? getService(ctx.db, key) !== undefined : getCategory(ctx.db, key) !== undefined;
}

export async function catalogRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const view = requirePermission(ctx, 'TolvaneView');
  const manage = requirePermission(ctx, 'TolvaneManagePolicy');
  // The catalog itself (its services and categories) is the same for every organisation.
  const manageCatalog = requirePermission(ctx, 'TolvaneManagePolicy', { orgWide: true });
  const now = (): Date => ctx.sim.clock.now();
  const audit = auditAs(ctx);

  const setRule = (request: FastifyRequest, input: RuleInput): void => {
    const { row, outcome, before } = upsertRule(ctx.db, input, now());
    if (outcome === 'unchanged') return;
    audit(
      request,
      outcome === 'created' ? 'TolvaneServiceRuleSet' : 'TolvaneServiceRuleUpdated',
      {
        ruleId: row.id,
        targetKind: row.target_kind,
        targetKey: row.target_key,
        action: row.action,
        ...(before && before.action !== row.action ? { previousAction: before.action } : {}),
        scopeLevel: row.scope_level,
        scopeLabel: row.scope_label ?? 'Everyone',
      },
      row.scope_level === 6 ? row.scope_subject_id : null,
    );
  };

  app.get('/api/tolvane/catalog/services', view, async (request) => {
    const admin = currentAdmin(request);
    const vmId = viewedVm(ctx, admin, request.query);
    const q = String((request.query as Record<string, unknown>).q ?? '')
      .trim()
      .toLowerCase();
    const categories = new Map(allCategories(ctx.db).map((c) => [c.key, c]));
    const byTarget = rulesByTarget(allRules(ctx.db));
    const visible = ruleVisibility(ctx, admin);
    const records = allServices(ctx.db).map((s) =>
      serviceRecord(s, categories.get(s.category_key), byTarget, visible, vmId),
    );
    if (!q) return records;
    return records.filter(
      (s) =>
        s.name.toLowerCase().includes(q) ||
        s.categoryName.toLowerCase().includes(q) ||
        s.domains.some((d) => d.includes(q)),
    );
  });

  app.get('/api/tolvane/catalog/categories', view, async (request) => {
    const admin = currentAdmin(request);
    const vmId = viewedVm(ctx, admin, request.query);
    const counts = serviceCounts(ctx.db);
    const byTarget = rulesByTarget(allRules(ctx.db));
    const visible = ruleVisibility(ctx, admin);
    return allCategories(ctx.db).map((c) =>
      categoryRecord(
        c,
        counts.get(c.key) ?? 0,
        (byTarget.get(`Category:${c.key}`) ?? []).filter(visible),
        vmId,
      ),
    );
  });

  app.put('/api/tolvane/catalog/rules', manage, async (request, reply) => {
    const body = bodyObject(request.body);
    const kind = targetKind(body);
    const key = requiredString(body, 'targetKey', 'targetKey');
    const act = action(body);
    const scope = ruleScope(ctx, currentAdmin(request), body);
    if (!targetExists(ctx, kind, key)) throw notFound(`No such ${kind.toLowerCase()} in the catalog.`);
    const reason = optionalString(body, 'reason')?.trim() || null;
    if (reason && reason.length > 200) throw badRequest('reason must be at most 200 characters.');
    setRule(request, {
      targetKind: kind,
      targetKey: key,
      action: act,
      ...scope,
      reason: reason && checkStoredText(reason, 'reason'),
    });
    return reply.code(204).send();
  });

  app.put('/api/tolvane/catalog/rules/bulk', manage, async (request) => {
    const body = bodyObject(request.body);
    const kind = targetKind(body);
    const keys = body.targetKeys;
    if (!Array.isArray(keys) || keys.length === 0) throw badRequest('targetKeys must be a non-empty list.');
    if (keys.length > BULK_LIMIT) throw badRequest(`At most ${BULK_LIMIT} targets at once.`);
    const act = action(body);
    const scope = ruleScope(ctx, currentAdmin(request), body);
    const errors: { key: string; message: string }[] = [];
    let applied = 0;
    const seen = new Set<string>();
    for (const key of keys) {
      if (typeof key !== 'string' || key === '') {
        errors.push({ key: String(key), message: 'Not a catalog key.' });
      } else if (seen.has(key)) {
        continue;
      } else if (!targetExists(ctx, kind, key)) {
        errors.push({ key, message: `No such ${kind.toLowerCase()} in the catalog.` });
      } else {
        setRule(request, { targetKind: kind, targetKey: key, action: act, ...scope, reason: null });
        applied++;
      }
      if (typeof key === 'string') seen.add(key);
    }
    return { applied, errors };
  });

  app.delete<{ Params: { id: string } }>('/api/tolvane/catalog/rules/:id', manage, async (request, reply) => {
    const rule = getRule(ctx.db, request.params.id);
    const admin = currentAdmin(request);
    if (!rule || (rule.scope_level === 6 && !canViewVm(ctx.db, admin, rule.scope_subject_id)))
      throw notFound('No such rule.');
    if (rule.scope_level === 0) requireOrgWide(admin);
    deleteRule(ctx.db, rule.id);
    audit(
      request,
      'TolvaneServiceRuleRemoved',
      {
        ruleId: rule.id,
        targetKind: rule.target_kind,
        targetKey: rule.target_key,
        action: rule.action,
        scopeLevel: rule.scope_level,
        scopeLabel: rule.scope_label ?? 'Everyone',
      },
      rule.scope_level === 6 ? rule.scope_subject_id : null,
    );
    return reply.code(204).send();
  });

  app.post('/api/tolvane/catalog/seed-defaults', manageCatalog, async (request) => {
    const added = seedDefaultCatalog(ctx.db, now());
    audit(request, 'TolvaneCatalogSeeded', { ...added });
    return added;
  });

  app.put('/api/tolvane/catalog/services', manageCatalog, async (request, reply) => {
    const body = bodyObject(request.body);
    const name = boundedText(body, 'name', 'Name', 80);
    const categoryKey = requiredString(body, 'categoryKey', 'Category');
    if (!getCategory(ctx.db, categoryKey))
      throw badRequest('No such category in the catalog.', 'invalid_category');
    const risk = body.risk ?? 'Low';
    if (typeof risk !== 'string' || !RISKS.includes(risk))
      throw badRequest('risk must be "Low", "Medium" or "High".');
    if (!Array.isArray(body.domains)) throw badRequest('domains must be a list.');
    const domains = [
      ...new Set(
        body.domains.map((d) => {
          if (typeof d !== 'string') throw badRequest('Every domain must be a text.');
          return d.trim().toLowerCase().replace(/\.$/, '');
        }),
      ),
    ].filter((d) => d !== '');
    if (domains.length === 0) throw badRequest('At least one domain is required.');
    if (domains.length > 100) throw badRequest('At most 100 domains per service.');
    const bad = domains.find((d) => !DOMAIN.test(d));
    if (bad !== undefined)
      throw new ServiceError(400, `"${bad.slice(0, 80)}" is not a domain name.`, 'invalid_domain', 'domains');
    const base = slug(name);
    if (!base) throw badRequest('Name must contain a letter or a digit.');
    const key = `custom:${base}`;
    const existing = getService(ctx.db, key);
    if (existing && existing.is_custom === 0) throw conflict('A built-in service already has this name.');
    const clash = allServices(ctx.db).find(
      (s) => s.is_custom === 0 && s.name.toLowerCase() === name.toLowerCase(),
    );
    if (clash) throw conflict('A built-in service already has this name.');
    const outcome = saveCustomService(ctx.db, { key, name, categoryKey, domains, risk }, now());
    audit(request, outcome === 'created' ? 'TolvaneServiceAdded' : 'TolvaneServiceUpdated', {
      key,
      name,
      categoryKey,
      domains,
      risk,
    });
    return reply.code(outcome === 'created' ? 201 : 200).send({ key });
  });

  app.delete<{ Params: { key: string } }>(
    '/api/tolvane/catalog/services/:key',
    manageCatalog,
    async (request, reply) => {
      const service = getService(ctx.db, request.params.key);
      if (!service) throw notFound('No such service in the catalog.');
      if (service.is_custom !== 1) throw conflict('Only custom services can be removed from the catalog.');
      deleteService(ctx.db, service.key);
      audit(request, 'TolvaneServiceRemoved', { key: service.key, name: service.name });
      return reply.code(204).send();
    },
  );

  app.post('/api/tolvane/catalog/categories', manageCatalog, async (request, reply) => {
    const name = boundedText(bodyObject(request.body), 'name', 'Name', 60);
    const base = slug(name);
    if (!base) throw badRequest('Name must contain a letter or a digit.');
    const key = `custom:${base}`;
    if (
      getCategory(ctx.db, key) ||
      allCategories(ctx.db).some((c) => c.name.toLowerCase() === name.toLowerCase())
    )
      throw conflict('A category with this name already exists.');
    insertCustomCategory(ctx.db, key, name, now());
    audit(request, 'TolvaneCategoryAdded', { key, name });
    return reply.code(201).send({ key });
  });
}
