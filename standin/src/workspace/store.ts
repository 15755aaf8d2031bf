import type { Db } from '../db/database.ts';
import type { ProfileChange } from './rules.ts';

export type ConsentKind = 'audio' | 'remote-control' | 'microphone';

const CONSENT_COLUMN: Record<ConsentKind, string> = {
  audio: 'audio_consent_granted_utc',
  'remote-control': 'remote_control_consent_granted_utc',
  microphone: 'microphone_consent_granted_utc',
};

/** Absent members keep their value; null clears (the job title column holds '' for none). */
export function updateOwnProfile(db: Db, employeeId: string, change: ProfileChange): void {
  db.prepare(
    `UPDATE employee_accounts SET display_name = @displayName,
       job_title = CASE WHEN @setJob = 1 THEN @jobTitle ELSE job_title END,
       phone = CASE WHEN @setPhone = 1 THEN @phone ELSE phone END
     WHERE id = @id`,
  ).run({
    id: employeeId,
    displayName: change.displayName,
    setJob: change.jobTitle === undefined ? 0 : 1,
    jobTitle: change.jobTitle ?? '',
    setPhone: change.phone === undefined ? 0 : 1,
    phone: change.phone ?? null,
  });
}

export function setAvatar(db: Db, employeeId: string, avatarUrl: string | null): void {
  db.prepare('UPDATE employee_accounts SET avatar_url = ? WHERE id = ?').run(avatarUrl, employeeId);
}

/** Granting again keeps the first grant time; withdrawing clears it. */
export function setConsent(db: Db, employeeId: string, kind: ConsentKind, granted: boolean, now: Date): void {
  const column = CONSENT_COLUMN[kind];
  db.prepare(
    `UPDATE employee_accounts SET ${column} = CASE WHEN ? = 1 THEN COALESCE(${column}, ?) ELSE NULL END WHERE id = ?`,
  ).run(granted ? 1 : 0, now.toISOString(), employeeId);
}

export interface OwnBreakRow {
  id: string;
  started_utc: string;
  planned_seconds: number;
  ended_utc: string | null;
}

export function ownRunningBreak(db: Db, vmId: string): OwnBreakRow | undefined {
  return db
    .prepare(
      'SELECT id, started_utc, planned_seconds, ended_utc FROM breaks WHERE vm_id = ? AND ended_utc IS NULL',
    )
    .get(vmId) as OwnBreakRow | undefined;
}
