import { randomUUID } from 'node:crypto';
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin } from '../access/request.ts';
import { PUBLIC, SUPER_ONLY, access, reads, writes } from '../access/need.ts';
import { opaqueSecret } from '../auth/tokens.ts';
import type { AdminRow } from '../admin/store.ts';
import { recordAudit } from '../audit/store.ts';
import { ServiceError, badRequest, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText } from '../http/validate.ts';
import { canViewVm, getVm, issueAgentToken, markEnrolled, type VmRow } from '../workstations/store.ts';
import { makeDeviceCertificate } from './pkcs12.ts';
import { seal, unseal } from './sealing.ts';
import {
  certificatesOf,
  getCertificate,
  insertCertificate,
  insertEnrollmentToken,
  markRevoked,
  sealedUninstallPassword,
  spendEnrollmentToken,
  storeUninstallPassword,
  type CertificateRow,
} from './store.ts';

type WithId = { Params: { id: string } };

export const ENROLLMENT_TOKEN_MINUTES = 60;
export const MIN_UNINSTALL_PASSWORD = 6;
const MAX_UNINSTALL_PASSWORD = 128;

function visibleVm(ctx: AppContext, admin: AdminRow, id: string): VmRow {
  const vm = getVm(ctx.db, id);
  if (!vm || !canViewVm(ctx.db, admin, id)) throw notFound('No such virtual machine.');
  return vm;
}

const audit = (
  ctx: AppContext,
  request: FastifyRequest,
  eventType: string,
  vmId: string,
  metadata = {},
): void =>
  void recordAudit(ctx.db, {
    eventType,
    actorId: currentAdmin(request).id,
    vmId,
    sourceAddress: request.ip,
    metadata,
  });

const certificateRecord = (r: CertificateRow) => ({
  id: r.id,
  thumbprint: r.thumbprint,
  status: r.status,
  issuedUtc: r.issued_utc,
  expiresUtc: r.expires_utc,
});

export async function credentialRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // Tokens and certificates change how the machine's agent proves itself: write access to machines.
  const machineRead = access(reads('VirtualMachines'));
  const machineWrite = access(writes('VirtualMachines'));
  const superOnly = access(writes('VirtualMachines', { roles: SUPER_ONLY }));
  const sealingKey = ctx.tokens.derivedKey('uninstall-password');

  // ---- Uninstall password: shown again to Super Administrators, so sealed rather than hashed ----

  app.get<WithId>('/api/vms/:id/uninstall-password', superOnly, async (request) => {
    const vm = visibleVm(ctx, currentAdmin(request), request.params.id);
    const sealed = sealedUninstallPassword(ctx.db, vm.id);
    if (sealed === undefined) return { uninstallPassword: null };
    const plain = unseal(sealingKey, sealed, vm.id);
    if (plain === null) {
      throw new ServiceError(500, 'The stored uninstall password could not be read.', 'unreadable_secret');
    }
    return { uninstallPassword: plain };
  });

  app.put<WithId>('/api/vms/:id/uninstall-password', superOnly, async (request, reply) => {
    const vm = visibleVm(ctx, currentAdmin(request), request.params.id);
    const body = bodyObject(request.body);
    if (!('password' in body)) throw badRequest('password is required (a text, or null to clear it).');
    const raw = body.password;
    if (raw === null) {
      storeUninstallPassword(ctx.db, vm.id, null);
      audit(ctx, request, 'UninstallPasswordCleared', vm.id);
      return reply.code(204).send();
    }
    if (typeof raw !== 'string') throw badRequest('password must be a text or null.');
    const password = checkStoredText(raw.trim(), 'password', 'The uninstall password');
    if (password.length < MIN_UNINSTALL_PASSWORD || password.length > MAX_UNINSTALL_PASSWORD) {
      throw new ServiceError(
        400,
        `The uninstall password must have ${MIN_UNINSTALL_PASSWORD} to ${MAX_UNINSTALL_PASSWORD} characters.`,
        'invalid_password',
        'password',
      );
    }
    storeUninstallPassword(ctx.db, vm.id, seal(sealingKey, password, vm.id));
    audit(ctx, request, 'UninstallPasswordChanged', vm.id);
    return reply.code(204).send();
  });

  // ---- Enrollment tokens: single use, short-lived; only their digest is kept ----

  app.post<WithId>('/api/vms/:id/enrollment-tokens', machineWrite, async (request) => {
    const admin = currentAdmin(request);
    const vm = visibleVm(ctx, admin, request.params.id);
    const token = `enr_${opaqueSecret(24)}`;
    const now = new Date();
    const expires = new Date(now.getTime() + ENROLLMENT_TOKEN_MINUTES * 60_000);
    insertEnrollmentToken(ctx.db, vm.id, token, now, expires);
    audit(ctx, request, 'EnrollmentTokenIssued', vm.id, { expiresUtc: expires.toISOString() });
    return { token, expiresUtc: expires.toISOString() };
  });

  // The installer on the employee's machine redeems the token for the agent's own credential.
  app.post('/api/agents/enroll', access(PUBLIC), async (request) => {
    const body = bodyObject(request.body);
    const vmId = typeof body.virtualMachineId === 'string' ? body.virtualMachineId : '';
    const token = typeof body.enrollmentToken === 'string' ? body.enrollmentToken : '';
    const now = new Date();
    if (!vmId || !token || !getVm(ctx.db, vmId) || !spendEnrollmentToken(ctx.db, vmId, token, now)) {
      throw new ServiceError(401, 'The enrollment token is not valid.', 'invalid_enrollment_token');
    }
    const agentToken = issueAgentToken(ctx.db, vmId);
    markEnrolled(ctx.db, vmId);
    recordAudit(ctx.db, { eventType: 'AgentEnrolled', vmId, sourceAddress: request.ip });
    return { agentToken };
  });

  // ---- Device certificates ----

  app.get<WithId>('/api/vms/:id/certificates', machineRead, async (request) => {
    const vm = visibleVm(ctx, currentAdmin(request), request.params.id);
    return certificatesOf(ctx.db, vm.id).map(certificateRecord);
  });

  app.post<WithId>('/api/vms/:id/certificates', machineWrite, async (request) => {
    const admin = currentAdmin(request);
    const vm = visibleVm(ctx, admin, request.params.id);
    const made = await makeDeviceCertificate(`agent-${vm.id.replace(/[^A-Za-z0-9-]/g, '')}`.slice(0, 64));
    const row = {
      id: randomUUID(),
      vm_id: vm.id,
      thumbprint: made.thumbprint,
      status: 'Active',
      issued_utc: made.notBefore.toISOString(),
      expires_utc: made.notAfter.toISOString(),
    };
    insertCertificate(ctx.db, row);
    audit(ctx, request, 'DeviceCertificateIssued', vm.id, {
      certificateId: row.id,
      thumbprint: row.thumbprint,
    });
    // The key and its password exist only in this answer.
    return {
      ...certificateRecord({ ...row, revoked_utc: null }),
      pfxBase64: made.pfx.toString('base64'),
      exportPassword: made.exportPassword,
    };
  });

  app.post<{ Params: { certificateId: string } }>(
    '/api/vms/certificates/:certificateId/revoke',
    machineWrite,
    async (request) => {
      const admin = currentAdmin(request);
      const cert = getCertificate(ctx.db, request.params.certificateId);
      if (!cert || !canViewVm(ctx.db, admin, cert.vm_id)) throw notFound('No such certificate.');
      if (cert.status !== 'Revoked') {
        markRevoked(ctx.db, cert.id, new Date());
        audit(ctx, request, 'DeviceCertificateRevoked', cert.vm_id, {
          certificateId: cert.id,
          thumbprint: cert.thumbprint,
        });
      }
      return certificateRecord(getCertificate(ctx.db, cert.id)!);
    },
  );
}
