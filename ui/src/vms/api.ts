// The workstation drawer's calls: disconnect, uninstall password, enrollment tokens, certificates,
// software and install approval, daily reports.
import { callJson, callVoid } from '../service/call';
import { ApiError } from '../service/errors';
import { pathSegment } from '../service/query';
import type {
  DailyReport,
  DailySoftwareReport,
  DeviceCertificate,
  InstallRequest,
  InstalledApp,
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

export function loadPendingInstallRequests(id: string): Promise<InstallRequest[]> {
  return callJson<InstallRequest[]>(`${vm(id)}/install-requests?status=Pending`, {
    fallback: 'Could not load the install requests for this computer.',
  });
}

export function approveInstallRequest(requestId: string): Promise<unknown> {
  return callJson<unknown>(`/api/install-requests/${pathSegment(requestId)}/approve`, {
    method: 'POST',
    fallback: 'Could not approve the install.',
  });
}

export function denyInstallRequest(requestId: string): Promise<unknown> {
  return callJson<unknown>(`/api/install-requests/${pathSegment(requestId)}/deny`, {
    method: 'POST',
    fallback: 'Could not deny the install.',
  });
}

export function loadInstalledApps(id: string): Promise<InstalledApp[]> {
  return callJson<InstalledApp[]>(`${vm(id)}/software`, {
    fallback: 'Could not load the installed apps for this computer.',
  });
}

export function loadDailySoftwareReport(id: string): Promise<DailySoftwareReport> {
  return callJson<DailySoftwareReport>(`${vm(id)}/software/daily`, {
    fallback: 'Could not load the daily software report.',
  });
}

/** The machine's report of a day ("YYYY-MM-DD"); null when the day has none (404). */
export async function loadDailyReport(id: string, date: string): Promise<DailyReport | null> {
  try {
    return await callJson<DailyReport>(`${vm(id)}/reports/${pathSegment(date)}`, {
      fallback: 'Failed to load the report.',
      errors: 'api',
    });
  } catch (caught) {
    if (caught instanceof ApiError && caught.status === 404) return null;
    throw caught;
  }
}

export function generateDailyReport(id: string, date: string): Promise<DailyReport> {
  return callJson<DailyReport>(`${vm(id)}/reports/generate`, {
    method: 'POST',
    body: { date },
    fallback: 'Failed to generate the report.',
  });
}
