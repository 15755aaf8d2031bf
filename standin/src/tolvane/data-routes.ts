// The Data tab's endpoints for Google Workspace decisions and file-transfer (DLP) limits (GitHub has
// its own file). Reads need TolvaneView; changes TolvaneManageGoogle or TolvaneManageDlp; every change
// is audited.
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin } from '../access/request.ts';
import { bodyObject } from '../http/validate.ts';
import {
  deleteDlpPolicy,
  deleteGoogleRule,
  dlpPolicies,
  getDlpPolicy,
  getGoogleRule,
  googleRules,
  saveDlpPolicy,
  saveGoogleRule,
} from './data-store.ts';
import { auditAs, requirePermission } from './guard.ts';
import { fieldError, scopeOf, scopeRecord, scopeVisible, scopeVmId, visibleOr404 } from './scope.ts';

/** The Google Workspace services the filter can decide, in the order it reports them. */
export const GOOGLE_SERVICES = [
  'Gmail',
  'Drive',
  'Docs',
  'Sheets',
  'Slides',
  'Photos',
  'Chat',
  'Meet',
  'Calendar',
  'Keep',
];

export const DEFAULT_MAX_BYTES = 1_073_741_824;
const MAX_BYTES_LIMIT = 1_099_511_627_776; // 1 TiB
const EXTENSION = /^[a-z0-9][a-z0-9_+-]{0,15}$/;

/** Types as typed: leading dots gone, lower-cased, empties and repeats dropped. */
export function normaliseExtensions(raw: unknown): string[] | null {
  if (raw === undefined || raw === null) return null;
  if (!Array.isArray(raw)) throw fieldError('allowedExtensions', 'allowedExtensions must be a list.');
  if (raw.length > 200) throw fieldError('allowedExtensions', 'At most 200 file types.');
  const out: string[] = [];
  for (const item of raw) {
    if (typeof item !== 'string') throw fieldError('allowedExtensions', 'Every file type must be a text.');
    const ext = item.trim().replace(/^\.+/, '').toLowerCase();
    if (ext === '') continue;
    if (!EXTENSION.test(ext))
      throw fieldError('allowedExtensions', `"${ext.slice(0, 40)}" is not a file type.`);
    if (!out.includes(ext)) out.push(ext);
  }
  return out;
}

export async function dataRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const view = requirePermission(ctx, 'TolvaneView');
  const manageGoogle = requirePermission(ctx, 'TolvaneManageGoogle');
  const manageDlp = requirePermission(ctx, 'TolvaneManageDlp');
  const now = (): Date => ctx.sim.clock.now();
  const audit = auditAs(ctx);

  // Google Workspace
  app.get('/api/tolvane/google-workspace/policies', view, async (request) => {
    const visible = scopeVisible(ctx, currentAdmin(request));
    const rules = googleRules(ctx.db).filter(visible);
    return GOOGLE_SERVICES.map((service) => {
      const mine = rules.filter((r) => r.service === service);
      return {
        service,
        effectiveDecision: mine.find((r) => r.scope_level === 0)?.decision ?? null,
        overrides: mine.map((r) => ({ id: r.id, ...scopeRecord(r), decision: r.decision })),
      };
    });
  });

  app.put('/api/tolvane/google-workspace/policies', manageGoogle, async (request, reply) => {
    const body = bodyObject(request.body);
    const service = body.service;
    if (typeof service !== 'string' || !GOOGLE_SERVICES.includes(service))
      throw fieldError('service', `service must be one of ${GOOGLE_SERVICES.join(', ')}.`);
    const decision = body.decision;
    if (decision !== 'Block' && decision !== 'Allow')
      throw fieldError('decision', 'decision must be "Block" or "Allow".');
    const scope = scopeOf(ctx, currentAdmin(request), body);
    const id = saveGoogleRule(ctx.db, service, decision, scope, now());
    audit(
      request,
      'TolvaneSettingsChanged',
      {
        setting: 'GoogleWorkspace',
        ruleId: id,
        service,
        decision,
        scopeLevel: scope.scopeLevel,
        scopeLabel: scope.scopeLabel ?? 'Everyone',
      },
      scopeVmId(scope),
    );
    return reply.code(200).send({ id });
  });

  app.delete<{ Params: { id: string } }>(
    '/api/tolvane/google-workspace/policies/:id',
    manageGoogle,
    async (request, reply) => {
      const rule = visibleOr404(
        ctx,
        getGoogleRule(ctx.db, request.params.id),
        currentAdmin(request),
        'override',
      );
      deleteGoogleRule(ctx.db, rule.id);
      audit(
        request,
        'TolvaneSettingsChanged',
        {
          setting: 'GoogleWorkspace',
          ruleId: rule.id,
          service: rule.service,
          cleared: true,
          scopeLevel: rule.scope_level,
          scopeLabel: rule.scope_label ?? 'Everyone',
        },
        rule.scope_level === 6 ? rule.scope_subject_id : null,
      );
      return reply.code(204).send();
    },
  );

  // File transfer and DLP
  app.get('/api/tolvane/dlp/policies', view, async (request) => {
    const visible = scopeVisible(ctx, currentAdmin(request));
    return dlpPolicies(ctx.db)
      .filter(visible)
      .map((p) => ({
        id: p.id,
        ...scopeRecord(p),
        maxBytes: p.max_bytes,
        ...(p.allowed_extensions === null
          ? {}
          : { allowedExtensions: JSON.parse(p.allowed_extensions) as string[] }),
      }));
  });

  app.put('/api/tolvane/dlp/policies', manageDlp, async (request, reply) => {
    const body = bodyObject(request.body);
    const maxBytes = body.maxBytes;
    if (
      typeof maxBytes !== 'number' ||
      !Number.isSafeInteger(maxBytes) ||
      maxBytes <= 0 ||
      maxBytes > MAX_BYTES_LIMIT
    )
      throw fieldError('maxBytes', 'maxBytes must be a whole number of bytes above 0 (at most 1 TiB).');
    const extensions = normaliseExtensions(body.allowedExtensions);
    const scope = scopeOf(ctx, currentAdmin(request), body);
    const id = saveDlpPolicy(ctx.db, maxBytes, extensions, scope, now());
    audit(
      request,
      'TolvaneSettingsChanged',
      {
        setting: 'FileTransfer',
        policyId: id,
        maxBytes,
        allowedExtensions: extensions,
        scopeLevel: scope.scopeLevel,
        scopeLabel: scope.scopeLabel ?? 'Everyone',
      },
      scopeVmId(scope),
    );
    return reply.code(200).send({ id });
  });

  app.delete<{ Params: { id: string } }>(
    '/api/tolvane/dlp/policies/:id',
    manageDlp,
    async (request, reply) => {
      const p = visibleOr404(ctx, getDlpPolicy(ctx.db, request.params.id), currentAdmin(request), 'override');
      deleteDlpPolicy(ctx.db, p.id);
      audit(
        request,
        'TolvaneSettingsChanged',
        {
          setting: 'FileTransfer',
          policyId: p.id,
          cleared: true,
          scopeLevel: p.scope_level,
          scopeLabel: p.scope_label ?? 'Everyone',
        },
        p.scope_level === 6 ? p.scope_subject_id : null,
      );
      return reply.code(204).send();
    },
  );
}
