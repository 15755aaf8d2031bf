// The custom deny and allow lists: list, add (with the high-risk acknowledgement on the allowlist),
// assess, import, enable / disable and remove. Reads need TolvaneView; changes TolvaneManageDenylist or
// TolvaneManageAllowlist; every change is audited.
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { Db } from '../db/database.ts';
import { currentAdmin } from '../access/request.ts';
import { notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText, optionalString } from '../http/validate.ts';
import { auditAs, requirePermission } from './guard.ts';
import {
  HIGH_RISK_GROUPS,
  displayOf,
  parseDomain,
  parseImport,
  reopens,
  reopensAny,
  type ParsedDomain,
} from './lists-logic.ts';
import {
  deleteListRule,
  findListRule,
  getListRule,
  insertListRule,
  insertListRules,
  listRuleKey,
  listRuleKeys,
  listRules,
  setListRuleEnabled,
  type ListKind,
  type ListRuleRow,
  type NewListRule,
} from './lists-store.ts';
import type { Capability } from '../admin/read.ts';
import { requireOrgWide } from '../access/org-scope.ts';
import { ORGANIZATION_SCOPE, fieldError, scopeOf, scopeRecord, scopeVisible } from './scope.ts';

const IMPORT_LIMIT_CHARS = 200_000;
const IMPORT_LIMIT_LINES = 5_000;

const MANAGE: Record<ListKind, Capability> = {
  deny: 'TolvaneManageDenylist',
  allow: 'TolvaneManageAllowlist',
};

export function listRuleRecord(r: ListRuleRow): Record<string, unknown> {
  return {
    id: r.id,
    domain: r.domain,
    display: displayOf({ domain: r.domain, includeSubdomains: r.include_subdomains === 1 }),
    includeSubdomains: r.include_subdomains === 1,
    group: r.grp,
    reason: r.reason,
    ...scopeRecord(r),
    expiresUtc: r.expires_utc,
    enabled: r.enabled === 1,
    source: r.source,
  };
}

/** Enabled and not past its expiry: a rule that takes effect now. */
export function activeRule(r: ListRuleRow, now: Date): boolean {
  return r.enabled === 1 && (r.expires_utc === null || Date.parse(r.expires_utc) > now.getTime());
}

export interface Assessment {
  highRisk: boolean;
  bypasses: {
    id: string;
    domain: string;
    includeSubdomains: boolean;
    group: string | null;
    highRisk: boolean;
    reason: string | null;
  }[];
}

/** The deny rules in force that the allow entry would reopen. */
export function assess(db: Db, allow: ParsedDomain, now: Date): Assessment {
  const bypasses = listRules(db, 'deny')
    .filter((r) => activeRule(r, now))
    .filter((r) => reopens(allow, { domain: r.domain, includeSubdomains: r.include_subdomains === 1 }))
    .map((r) => ({
      id: r.id,
      domain: r.domain,
      includeSubdomains: r.include_subdomains === 1,
      group: r.grp,
      highRisk: r.grp !== null && HIGH_RISK_GROUPS.includes(r.grp),
      reason: r.reason,
    }));
  return { highRisk: bypasses.some((b) => b.highRisk), bypasses };
}

/** The active deny rules of high-risk groups. */
function highRiskBlocks(db: Db, now: Date): ParsedDomain[] {
  return listRules(db, 'deny')
    .filter((r) => activeRule(r, now) && r.grp !== null && HIGH_RISK_GROUPS.includes(r.grp))
    .map((r) => ({ domain: r.domain, includeSubdomains: r.include_subdomains === 1 }));
}

function domainFrom(body: Record<string, unknown>): ParsedDomain {
  const raw = body.domain;
  if (typeof raw !== 'string' || raw.trim() === '') throw fieldError('domain', 'domain is required.');
  const parsed = parseDomain(raw);
  if (!parsed) throw fieldError('domain', `"${raw.trim().slice(0, 80)}" is not a domain name.`);
  return parsed;
}

function reasonFrom(body: Record<string, unknown>): string | null {
  const reason = optionalString(body, 'reason')?.trim() || null;
  if (reason === null) return null;
  if (reason.length > 200) throw fieldError('reason', 'reason must be at most 200 characters.');
  return checkStoredText(reason, 'reason');
}

function expiryFrom(body: Record<string, unknown>, now: Date): string | null {
  const raw = body.expiresUtc;
  if (raw === undefined || raw === null || raw === '') return null;
  const at = typeof raw === 'string' && /^\d{4}-\d{2}-\d{2}T/.test(raw) ? new Date(raw) : new Date(NaN);
  if (Number.isNaN(at.getTime())) throw fieldError('expiresUtc', 'expiresUtc must be an ISO-8601 time.');
  if (at.getTime() <= now.getTime()) throw fieldError('expiresUtc', 'expiresUtc must be in the future.');
  return at.toISOString();
}

export async function listRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const view = requirePermission(ctx, 'TolvaneView');
  const now = (): Date => ctx.sim.clock.now();
  const audit = auditAs(ctx);

  app.post('/api/tolvane/lists/allow/assess', view, async (request) => {
    return assess(ctx.db, domainFrom(bodyObject(request.body)), now());
  });

  for (const kind of ['deny', 'allow'] as const) {
    const manage = requirePermission(ctx, MANAGE[kind]);
    // An import lands in the organisation-wide list.
    const manageWide = requirePermission(ctx, MANAGE[kind], { orgWide: true });
    const base = `/api/tolvane/lists/${kind}`;

    app.get(base, view, async (request) => {
      const visible = scopeVisible(ctx, currentAdmin(request));
      return listRules(ctx.db, kind).filter(visible).map(listRuleRecord);
    });

    app.post(base, manage, async (request, reply) => {
      const body = bodyObject(request.body);
      const domain = domainFrom(body);
      const reason = reasonFrom(body);
      const scope = scopeOf(ctx, currentAdmin(request), body, [0, 4, 6]);
      const expiresUtc = expiryFrom(body, now());
      const acknowledged = body.acknowledgeRisk === true;
      if (body.acknowledgeRisk !== undefined && typeof body.acknowledgeRisk !== 'boolean')
        throw fieldError('acknowledgeRisk', 'acknowledgeRisk must be true or false.');
      if (findListRule(ctx.db, kind, domain.domain, domain.includeSubdomains, scope)) {
        const text = 'That rule already exists.';
        return reply.code(409).send({ message: text, error: text, code: 'duplicate' });
      }
      let assessment: Assessment | null = null;
      if (kind === 'allow') {
        assessment = assess(ctx.db, domain, now());
        if (assessment.highRisk && !acknowledged) {
          const text = 'This allow would bypass a high-risk security block.';
          return reply.code(409).send({
            message: text,
            error: text,
            code: 'requires_acknowledgement',
            requiresAcknowledgement: true,
            assessment,
          });
        }
      }
      const row = insertListRule(
        ctx.db,
        { kind, ...domain, group: null, reason, scope, expiresUtc, source: 'Manual' },
        now(),
      );
      audit(
        request,
        'TolvaneListEntryAdded',
        {
          list: kind,
          ruleId: row.id,
          domain: displayOf(domain),
          scopeLevel: scope.scopeLevel,
          scopeLabel: scope.scopeLabel ?? 'Everyone',
          ...(expiresUtc ? { expiresUtc } : {}),
          ...(assessment && assessment.highRisk
            ? { acknowledgedRisk: true, bypasses: assessment.bypasses.map((b) => b.domain) }
            : {}),
        },
        scope.scopeLevel === 6 ? scope.scopeSubjectId : null,
      );
      return reply.code(201).send(listRuleRecord(row));
    });

    app.post(`${base}/import`, manageWide, async (request) => {
      const body = bodyObject(request.body);
      const text = body.text;
      if (typeof text !== 'string' || text.trim() === '') throw fieldError('text', 'text is required.');
      if (text.length > IMPORT_LIMIT_CHARS)
        throw fieldError('text', `At most ${IMPORT_LIMIT_CHARS} characters at once.`);
      const parsed = parseImport(text);
      if (parsed.entries.length + parsed.invalid.length > IMPORT_LIMIT_LINES)
        throw fieldError('text', `At most ${IMPORT_LIMIT_LINES} entries at once.`);
      const reason = reasonFrom(body);
      const invalid = [...parsed.invalid];
      const at = now();
      // The high-risk blocks are read and indexed once for the whole import, not once per line.
      const reopensHighRisk = kind === 'allow' ? reopensAny(highRiskBlocks(ctx.db, at)) : () => false;
      const result = ctx.db.transaction(() => {
        // What the list holds already, read once; a line repeated within the import counts as held too.
        const held = listRuleKeys(ctx.db, kind, ORGANIZATION_SCOPE);
        const rules: NewListRule[] = [];
        let skipped = 0;
        for (const entry of parsed.entries) {
          const key = listRuleKey(entry.domain.domain, entry.domain.includeSubdomains);
          if (held.has(key)) {
            skipped++;
            continue;
          }
          // Reopening a high-risk block needs its own acknowledged add; an import cannot carry one.
          if (reopensHighRisk(entry.domain)) {
            invalid.push(`${displayOf(entry.domain)} (reopens a high-risk block)`);
            continue;
          }
          held.add(key);
          const lineReason = entry.reason ? checkStoredText(entry.reason.slice(0, 200), 'text') : reason;
          rules.push({
            kind,
            ...entry.domain,
            group: null,
            reason: lineReason,
            scope: ORGANIZATION_SCOPE,
            expiresUtc: null,
            source: 'Import',
          });
        }
        insertListRules(ctx.db, rules, at);
        return { added: rules.length, skipped };
      })();
      audit(request, 'TolvaneListImported', { list: kind, ...result, invalid: invalid.length });
      return { ...result, invalid };
    });

    app.patch<{ Params: { id: string } }>(`${base}/:id/enabled`, manage, async (request) => {
      const rule = visibleRule(request.params.id, request);
      if (rule.scope_level === 0) requireOrgWide(currentAdmin(request));
      const enabled = bodyObject(request.body).enabled;
      if (typeof enabled !== 'boolean') throw fieldError('enabled', 'enabled must be true or false.');
      setListRuleEnabled(ctx.db, rule.id, enabled);
      audit(
        request,
        'TolvaneListEntryUpdated',
        { list: kind, ruleId: rule.id, domain: rule.domain, enabled },
        vmOf(rule),
      );
      return listRuleRecord(getListRule(ctx.db, kind, rule.id)!);
    });

    app.delete<{ Params: { id: string } }>(`${base}/:id`, manage, async (request, reply) => {
      const rule = visibleRule(request.params.id, request);
      if (rule.scope_level === 0) requireOrgWide(currentAdmin(request));
      deleteListRule(ctx.db, rule.id);
      audit(
        request,
        'TolvaneListEntryRemoved',
        { list: kind, ruleId: rule.id, domain: rule.domain },
        vmOf(rule),
      );
      return reply.code(204).send();
    });

    const visibleRule = (id: string, request: FastifyRequest): ListRuleRow => {
      const rule = getListRule(ctx.db, kind, id);
      if (!rule || !scopeVisible(ctx, currentAdmin(request))(rule)) throw notFound('No such rule.');
      return rule;
    };
  }
}

function vmOf(rule: ListRuleRow): string | null {
  return rule.scope_level === 6 ? rule.scope_subject_id : null;
}
