// The workstation drawer's calls: disconnect, uninstall password, enrollment tokens, certificates.
import { callJson, callVoid } from '../service/call';
import { pathSegment } from '../service/query';
import type {
  DeviceCertificate,
  EnrollmentTokenResult,
  IssuedCertificate,
  UninstallPasswordRecord,
} from './types';

const vm = (id: string): string => `/api/vms/${pathSegment(id)}`;

export function disconnectVirtualMachine(id: string): Promise<unknown> {
  return callJson<unknown>(`${vm(id)}/disconnect`, {
    method: 'POST',
    fallback: 'Failed to disconnect the machine.',
  });
}

export async function loadUninstallPassword(id: string): Promise<string | null> {
  const record = await callJson<UninstallPasswordRecord>(`${vm(id)}/uninstall-password`, {
    fallback: 'Failed to load the uninstall password.',
  });
  return typeof record.uninstallPassword === 'string' ? record.uninstallPassword : null;
}

/** `password` null clears it. */
export function saveUninstallPassword(id: string, password: string | null): Promise<void> {
  return callVoid(`${vm(id)}/uninstall-password`, {
    method: 'PUT',
    body: { password },
    fallback: 'Failed to update the uninstall password.',
  });
}

export function generateEnrollmentToken(id: string): Promise<EnrollmentTokenResult> {
  return callJson<EnrollmentTokenResult>(`${vm(id)}/enrollment-tokens`, {
    method: 'POST',
    fallback: 'Failed to generate enrollment token.',
  });
}

export function loadCertificates(id: string): Promise<DeviceCertificate[]> {
  return callJson<DeviceCertificate[]>(`${vm(id)}/certificates`, {
    fallback: 'Failed to load certificates.',
  });
}

export function issueCertificate(id: string): Promise<IssuedCertificate> {
  return callJson<IssuedCertificate>(`${vm(id)}/certificates`, {
    method: 'POST',
    fallback: 'Failed to issue certificate.',
  });
}

export function revokeCertificate(certificateId: string): Promise<unknown> {
  return callJson<unknown>(`/api/vms/certificates/${pathSegment(certificateId)}/revoke`, {
    method: 'POST',
    fallback: 'Failed to revoke certificate.',
  });
}
