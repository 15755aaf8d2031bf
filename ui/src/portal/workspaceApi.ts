// The employee workspace's calls (profile, picture, consent, productivity, calendar, breaks), through
// the employee client.
import { employeeCallJson, employeeCallOptionalJson, employeeCallVoid } from '../service/employeeClient';
import type { EmployeeProfile } from '../session/types';
import type { BreakRecord, CalendarMonth, ConsentKind, ProductivitySummary } from './types';

export interface ProfileFields {
  displayName: string;
  jobTitle: string;
  phone: string;
}

/** An emptied job title or phone is sent as null so that the service clears it. */
export function saveOwnProfile(fields: ProfileFields): Promise<EmployeeProfile> {
  return employeeCallJson('/api/employee/me', {
    method: 'PUT',
    body: {
      displayName: fields.displayName.trim(),
      jobTitle: fields.jobTitle.trim() || null,
      phone: fields.phone.trim() || null,
    },
    fallback: 'Failed to save your profile.',
  });
}

export function setOwnAvatar(avatarUrl: string | null): Promise<EmployeeProfile> {
  return employeeCallJson('/api/employee/me/avatar', {
    method: 'PUT',
    body: { avatarUrl },
    fallback: 'Failed to update your profile picture.',
  });
}

const CONSENT_CALLS: Record<ConsentKind, { path: string; fallback: string }> = {
  audio: { path: '/api/employee/consent/audio', fallback: 'Failed to update your audio consent.' },
  remoteControl: {
    path: '/api/employee/consent/remote-control',
    fallback: 'Failed to update your remote-control consent.',
  },
  microphone: {
    path: '/api/employee/consent/microphone',
    fallback: 'Failed to update your microphone consent.',
  },
};

export function setConsent(kind: ConsentKind, granted: boolean): Promise<EmployeeProfile> {
  const { path, fallback } = CONSENT_CALLS[kind];
  return employeeCallJson(path, { method: 'PUT', body: { granted }, fallback });
}

export function loadSummary(days: number): Promise<ProductivitySummary> {
  return employeeCallJson(`/api/employee/summary?days=${days}`, {
    fallback: 'Failed to load your productivity.',
  });
}

export function loadCalendarMonth(year: number, month: number): Promise<CalendarMonth> {
  return employeeCallJson(`/api/employee/calendar?year=${year}&month=${month}`, {
    fallback: 'Failed to load your calendar.',
  });
}

/** The running break, or null (an empty answer or a finished break). */
export async function loadActiveBreak(): Promise<BreakRecord | null> {
  const record = await employeeCallOptionalJson<BreakRecord>('/api/employee/breaks/active', {
    fallback: 'Failed to check your break.',
  });
  return record && !record.endedUtc ? record : null;
}

export function startBreak(minutes: number): Promise<BreakRecord> {
  return employeeCallJson('/api/employee/breaks/start', {
    method: 'POST',
    body: { plannedDurationSeconds: minutes * 60, reason: null },
    fallback: 'Failed to start your break.',
  });
}

export function endBreak(): Promise<void> {
  return employeeCallVoid('/api/employee/breaks/end', {
    method: 'POST',
    fallback: 'Failed to end your break.',
  });
}
