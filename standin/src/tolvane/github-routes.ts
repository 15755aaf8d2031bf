// The GitHub part of the Data tab: approved organisations and repositories with their permissions, the
// presets and the access mode. Reads need TolvaneView, changes TolvaneManageGitHub; every change is
// audited.
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin } from '../access/request.ts';
import { conflict } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import {
  deleteGitHubResource,
  findGitHubResource,
  getGitHubResource,
  gitHubResources,
  insertGitHubResource,
  readGitHubSettings,
  setGitHubPermissions,
  setGitHubResourceEnabled,
  writeGitHubSettings,
  type GitHubResourceRow,
} from './data-store.ts';
import { auditAs, requirePermission } from './guard.ts';
import { parseGitHubUrl } from './policies-logic.ts';
import {
  ORGANIZATION_SCOPE,
  fieldError,
  scopeOf,
  scopeRecord,
  scopeVisible,
  scopeVmId,
  visibleOr404,
} from './scope.ts';

export const PERMISSION_KEYS = [
  'browser',
  'clone',
  'fetch',
  'pull',
  'push',
  'createBranch',
  'api',
  'actions',
  'releases',
  'packages',
  'autoAllowNewRepos',
] as const;
type PermissionSet = Record<(typeof PERMISSION_KEYS)[number], boolean>;

const READ_ONLY: PermissionSet = {
  browser: true,
  clone: true,
  fetch: true,
  pull: true,
  push: false,
  createBranch: false,
  api: false,
  actions: false,
  releases: true,
  packages: false,
  autoAllowNewRepos: false,
};

export const PRESETS: { key: string; name: string; description: string; permissions: PermissionSet }[] = [
  {
    key: 'browse',
    name: 'Browse only',
    description: 'Read the pages on the website; no Git access.',
    permissions: { ...READ_ONLY, clone: false, fetch: false, pull: false, releases: false },
  },
  {
    key: 'read',
    name: 'Read-only',
    description: 'Browse, clone, fetch and pull; download releases.',
    permissions: READ_ONLY,
  },
  {
    key: 'contributor',
    name: 'Contributor',
    description: 'Read-only plus push and new branches.',
    permissions: { ...READ_ONLY, push: true, createBranch: true },
  },
  {
    key: 'maintainer',
    name: 'Maintainer',
    description: 'Everything, including the API, Actions and packages.',
    permissions: { ...READ_ONLY, push: true, createBranch: true, api: true, actions: true, packages: true },
  },
];

/** The organisations "Load my organizations" approves. */
export const DEFAULT_GITHUB_ORGS = ['orvalis', 'orvalis-labs'];

const DEFAULT_SETTINGS = {
  blockUnapprovedResources: false,
  requireCompanyAccount: false,
  companyAccountSuffix: '-orvalis',
  enforcement: 'Block',
};

function permissionsFrom(body: Record<string, unknown>, isOrg: boolean): PermissionSet {
  const out = {} as PermissionSet;
  for (const key of PERMISSION_KEYS) {
    const v = body[key];
    if (v === undefined && key === 'autoAllowNewRepos') out[key] = false;
    else if (typeof v !== 'boolean') throw fieldError(key, `${key} must be true or false.`);
    else out[key] = v;
  }
  // New repositories exist only under an organisation.
  if (!isOrg) out.autoAllowNewRepos = false;
  return out;
}

function resourceRecord(r: GitHubResourceRow): Record<string, unknown> {
  const p = JSON.parse(r.permissions) as PermissionSet;
  return {
    id: r.id,
    owner: r.owner,
    repo: r.repo,
    ...scopeRecord(r),
    enabled: r.enabled === 1,
    allowBrowser: p.browser,
    allowClone: p.clone,
    allowFetch: p.fetch,
    allowPull: p.pull,
    allowPush: p.push,
    allowCreateBranch: p.createBranch,
    allowApi: p.api,
    allowActions: p.actions,
    allowReleases: p.releases,
    allowPackages: p.packages,
    autoAllowNewRepos: p.autoAllowNewRepos,
  };
}

function settingsFrom(
  body: Record<string, unknown>,
  current: Record<string, unknown>,
): Record<string, unknown> {
  const out: Record<string, unknown> = { ...current };
  for (const [key, value] of Object.entries(body)) {
    if (key === 'blockUnapprovedResources' || key === 'requireCompanyAccount') {
      if (typeof value !== 'boolean') throw fieldError(key, `${key} must be true or false.`);
      out[key] = value;
    } else if (key === 'companyAccountSuffix') {
      if (typeof value !== 'string' || value.length > 40 || !/^[a-z0-9-]*$/i.test(value))
        throw fieldError(key, 'companyAccountSuffix must be up to 40 letters, digits or dashes.');
      out[key] = value;
    } else if (key === 'enforcement') {
      if (value !== 'Block' && value !== 'Alert')
        throw fieldError(key, 'enforcement must be "Block" or "Alert".');
      out[key] = value;
    } else if (key !== 'updatedUtc') {
      throw fieldError(key, `${key} is not a GitHub access setting.`);
    }
  }
  return out;
}

export async function gitHubRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const view = requirePermission(ctx, 'TolvaneView');
  const manageGitHub = requirePermission(ctx, 'TolvaneManageGitHub');
  // The access mode and the default approvals hold for every organisation.
  const manageGitHubWide = requirePermission(ctx, 'TolvaneManageGitHub', { orgWide: true });
  const now = (): Date => ctx.sim.clock.now();
  const audit = auditAs(ctx);

  app.get('/api/tolvane/github/resources', view, async (request) => {
    const visible = scopeVisible(ctx, currentAdmin(request));
    return gitHubResources(ctx.db).filter(visible).map(resourceRecord);
  });

  app.post('/api/tolvane/github/resources', manageGitHub, async (request, reply) => {
    const body = bodyObject(request.body);
    const url = body.url;
    if (typeof url !== 'string' || url.trim() === '') throw fieldError('url', 'url is required.');
    const parsed = parseGitHubUrl(url);
    if (parsed === null) throw fieldError('url', 'Only github.com addresses can be approved.');
    if (typeof parsed === 'string') throw fieldError('url', parsed);
    const scope = scopeOf(ctx, currentAdmin(request), body);
    if (findGitHubResource(ctx.db, parsed.owner, parsed.repo, scope))
      throw conflict('That resource is already on the approved list for this scope.');
    const row = insertGitHubResource(ctx.db, { ...parsed, scope, permissions: READ_ONLY }, now());
    audit(
      request,
      'TolvaneGitHubResourceAdded',
      {
        resourceId: row.id,
        owner: row.owner,
        repo: row.repo,
        scopeLevel: scope.scopeLevel,
        scopeLabel: scope.scopeLabel ?? 'Everyone',
      },
      scopeVmId(scope),
    );
    return reply.code(201).send(resourceRecord(row));
  });

  app.post('/api/tolvane/github/resources/seed-defaults', manageGitHubWide, async (request) => {
    let added = 0;
    for (const owner of DEFAULT_GITHUB_ORGS) {
      if (findGitHubResource(ctx.db, owner, null, ORGANIZATION_SCOPE)) continue;
      insertGitHubResource(
        ctx.db,
        { owner, repo: null, scope: ORGANIZATION_SCOPE, permissions: READ_ONLY },
        now(),
      );
      added++;
    }
    if (added > 0) audit(request, 'TolvaneGitHubResourceAdded', { defaults: added });
    return { added };
  });

  type ById = FastifyRequest<{ Params: { id: string } }>;
  // The resource named in the address, if this administrator's scope may see it.
  const resourceOf = (request: ById): GitHubResourceRow =>
    visibleOr404(ctx, getGitHubResource(ctx.db, request.params.id), currentAdmin(request), 'resource');
  // Audits one change to a resource and answers with the resource as it now stands.
  const updated = (
    request: ById,
    r: GitHubResourceRow,
    change: Record<string, unknown>,
  ): Record<string, unknown> => {
    audit(request, 'TolvaneGitHubResourceUpdated', {
      resourceId: r.id,
      owner: r.owner,
      repo: r.repo,
      ...change,
    });
    return resourceRecord(getGitHubResource(ctx.db, r.id)!);
  };

  app.patch<{ Params: { id: string } }>(
    '/api/tolvane/github/resources/:id/enabled',
    manageGitHub,
    async (request) => {
      const r = resourceOf(request);
      const enabled = bodyObject(request.body).enabled;
      if (typeof enabled !== 'boolean') throw fieldError('enabled', 'enabled must be true or false.');
      setGitHubResourceEnabled(ctx.db, r.id, enabled);
      return updated(request, r, { enabled });
    },
  );

  app.put<{ Params: { id: string } }>(
    '/api/tolvane/github/resources/:id/permissions',
    manageGitHub,
    async (request) => {
      const r = resourceOf(request);
      const permissions = permissionsFrom(bodyObject(request.body), r.repo === null);
      setGitHubPermissions(ctx.db, r.id, permissions);
      return updated(request, r, { permissions });
    },
  );

  app.delete<{ Params: { id: string } }>(
    '/api/tolvane/github/resources/:id',
    manageGitHub,
    async (request, reply) => {
      const r = resourceOf(request);
      deleteGitHubResource(ctx.db, r.id);
      audit(request, 'TolvaneGitHubResourceRemoved', { resourceId: r.id, owner: r.owner, repo: r.repo });
      return reply.code(204).send();
    },
  );

  app.get('/api/tolvane/github/presets', view, async () => PRESETS);

  app.get('/api/tolvane/github/settings', view, async () => readGitHubSettings(ctx.db) ?? DEFAULT_SETTINGS);

  app.put('/api/tolvane/github/settings', manageGitHubWide, async (request) => {
    const current = readGitHubSettings(ctx.db) ?? DEFAULT_SETTINGS;
    const next: Record<string, unknown> = {
      ...settingsFrom(bodyObject(request.body), current),
      updatedUtc: now().toISOString(),
    };
    writeGitHubSettings(ctx.db, next);
    const changed = Object.keys(next).filter(
      (k) => k !== 'updatedUtc' && next[k] !== (current as Record<string, unknown>)[k],
    );
    audit(request, 'TolvaneGitHubSettingsUpdated', {
      changed,
      ...Object.fromEntries(changed.map((k) => [k, next[k]])),
    });
    return next;
  });
}
