import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import { currentAdmin } from '../access/request.ts';
import { MANAGERS, SUPER_ONLY, access, reads, signedIn, writes } from '../access/need.ts';
import { recordAudit } from '../audit/store.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { canViewVm, getVm } from '../workstations/store.ts';
import {
  GLOBAL_SCOPE,
  globalFilterPolicy,
  saveFilterLists,
  storeOrgToken,
  tolvaneEnabled,
  vmFilterPolicy,
} from './store.ts';
import {
  approvedAccounts,
  guardStatus,
  guardStatuses,
  isKnownLogin,
  saveApprovedAccounts,
} from './guard-store.ts';
import { filterListsFrom, loginsFrom, tokenFrom } from './validate.ts';

type VmParams = { Params: { vmId: string } };

function versionFrom(body: Record<string, unknown>): number {
  const sent = body.version;
  if (typeof sent !== 'number' || !Number.isInteger(sent) || sent < 0)
    throw badRequest('version must be a whole number from 0.');
  return sent;
}

/** The list fields whose stored value changed, for the audit entry (the entries are not copied there). */
function changedFields(before: Record<string, unknown>, after: Record<string, unknown>): string[] {
  return Object.keys(after).filter((k) => JSON.stringify(before[k]) !== JSON.stringify(after[k]));
}

export async function filterRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const { db } = ctx;
  // The global filter is the Policies section's and reaches every organisation; a machine's own guard is
  // edited from the machine and employee drawers by holders of the data permission.
  const read = access(signedIn());
  const readGlobal = access(reads('Policies'));
  const manage = access(writes('Policies', { roles: MANAGERS, orgWide: true }));
  const superOnly = access(writes('Policies', { roles: SUPER_ONLY, orgWide: true }));
  const guard = access(signedIn({ capability: 'ManageGitHubGuard' }));
  const now = (): Date => ctx.sim.clock.now();

  const audit = (request: FastifyRequest, vmId: string | null, metadata: Record<string, unknown>): void => {
    recordAudit(db, {
      eventType: 'ConfigurationChanged',
      actorId: currentAdmin(request).id,
      vmId,
      sourceAddress: request.ip,
      metadata,
      at: now(),
    });
  };

  // A machine the administrator may not see answers as if it did not exist.
  const visibleVm = (admin: AdminRow, vmId: string): void => {
    if (!getVm(db, vmId) || !canViewVm(db, admin, vmId)) throw notFound('No such virtual machine.');
  };
  const guardManager = (request: FastifyRequest<VmParams>): string => {
    visibleVm(currentAdmin(request), request.params.vmId);
    return request.params.vmId;
  };

  app.get('/api/tolvane/status', read, async () => ({ enabled: tolvaneEnabled(db) }));

  // ---- The global policy: last write wins ----

  app.get('/api/web-filter-policies/global', readGlobal, async () => globalFilterPolicy(db));

  app.put('/api/web-filter-policies/global', manage, async (request) => {
    const lists = filterListsFrom(bodyObject(request.body));
    const before = globalFilterPolicy(db);
    saveFilterLists(db, GLOBAL_SCOPE, lists, now());
    const after = globalFilterPolicy(db);
    audit(request, null, {
      setting: 'WebFilterPolicy',
      scope: 'Global',
      version: after.version,
      changed: changedFields({ ...before }, { ...lists }),
    });
    return after;
  });

  app.put('/api/web-filter-policies/global/github-org-token', superOnly, async (request) => {
    const token = tokenFrom(bodyObject(request.body));
    storeOrgToken(db, GLOBAL_SCOPE, ctx.secrets.seal(token), now());
    audit(request, null, { setting: 'GitHubOrgToken', scope: 'Global', action: 'Set' });
    return globalFilterPolicy(db);
  });

  app.delete('/api/web-filter-policies/global/github-org-token', superOnly, async (request) => {
    storeOrgToken(db, GLOBAL_SCOPE, null);
    audit(request, null, { setting: 'GitHubOrgToken', scope: 'Global', action: 'Cleared' });
    return globalFilterPolicy(db);
  });

  // ---- One machine's policy: optimistic, with the version last read ----

  app.get<VmParams>('/api/web-filter-policies/vm/:vmId', read, async (request) => {
    visibleVm(currentAdmin(request), request.params.vmId);
    return vmFilterPolicy(db, request.params.vmId);
  });

  app.put<VmParams>('/api/web-filter-policies/vm/:vmId', guard, async (request) => {
    const vmId = guardManager(request);
    const body = bodyObject(request.body);
    const lists = filterListsFrom(body, ['version']);
    const sent = versionFrom(body);
    const before = vmFilterPolicy(db, vmId);
    if (sent !== before.version) {
      throw conflict(
        "This machine's website filter was changed by someone else since you loaded it. Reload it to see the change.",
        'stale_version',
      );
    }
    saveFilterLists(db, vmId, lists, now());
    const after = vmFilterPolicy(db, vmId);
    audit(request, vmId, {
      setting: 'WebFilterPolicy',
      scope: 'Vm',
      override: before.version === 0 ? 'Created' : 'Updated',
      version: after.version,
      changed: changedFields({ ...before }, { ...lists }),
    });
    return after;
  });

  app.put<VmParams>('/api/web-filter-policies/vm/:vmId/github-org-token', guard, async (request) => {
    const vmId = guardManager(request);
    const token = tokenFrom(bodyObject(request.body));
    storeOrgToken(db, vmId, ctx.secrets.seal(token), now());
    audit(request, vmId, { setting: 'GitHubOrgToken', scope: 'Vm', action: 'Set' });
    return vmFilterPolicy(db, vmId);
  });

  app.delete<VmParams>('/api/web-filter-policies/vm/:vmId/github-org-token', guard, async (request) => {
    const vmId = guardManager(request);
    storeOrgToken(db, vmId, null);
    audit(request, vmId, { setting: 'GitHubOrgToken', scope: 'Vm', action: 'Cleared' });
    return vmFilterPolicy(db, vmId);
  });

  // ---- Approved GitHub accounts ----

  app.get<VmParams>('/api/web-filter-policies/vm/:vmId/github-accounts', read, async (request) => {
    visibleVm(currentAdmin(request), request.params.vmId);
    return approvedAccounts(db, request.params.vmId);
  });

  app.put<VmParams>('/api/web-filter-policies/vm/:vmId/github-accounts', guard, async (request) => {
    const vmId = guardManager(request);
    const body = bodyObject(request.body);
    for (const key of Object.keys(body))
      if (key !== 'logins' && key !== 'version')
        throw badRequest(`${key} is not an approved-accounts field.`);
    const sent = versionFrom(body);
    const { logins, warnings } = loginsFrom(body.logins);
    const before = approvedAccounts(db, vmId);
    if (sent !== before.version) {
      throw conflict(
        "This machine's approved GitHub accounts were changed by someone else since you loaded them. Reload to see the change.",
        'stale_version',
      );
    }
    for (const login of logins) {
      if (!isKnownLogin(db, login))
        warnings.push(
          `No GitHub account named "${login}" was found. It is approved anyway; check the spelling.`,
        );
    }
    const accounts = saveApprovedAccounts(db, vmId, logins, now());
    audit(request, vmId, {
      setting: 'ApprovedGitHubAccounts',
      version: accounts.version,
      added: logins.filter((l) => !before.logins.includes(l)),
      removed: before.logins.filter((l) => !logins.includes(l)),
    });
    return { accounts, warnings };
  });

  // ---- What the guards report ----

  app.get('/api/guard-status', read, async (request) => guardStatuses(db, currentAdmin(request)));

  app.get<VmParams>('/api/guard-status/:vmId', read, async (request) => {
    visibleVm(currentAdmin(request), request.params.vmId);
    const status = guardStatus(db, request.params.vmId);
    if (!status) throw notFound('This machine has not reported a guard status.');
    return status;
  });
}
