// The security posture: which controls this service really enforces, stated honestly.
// Facts are worked out from the live data where the stand-in has it.

import type { Db } from '../db/database.ts';
import { administratorCount } from '../admin/store.ts';
import { lockoutsInEffect } from './store.ts';

export type ControlState = 'Enforced' | 'Partial' | 'NotImplemented';

export interface PostureFact {
  label: string;
  value: string;
  ok?: boolean;
}

export interface PostureControl {
  key: string;
  label: string;
  state: ControlState;
  summary: string;
  facts: PostureFact[];
}

export interface SecurityPosture {
  enforcedCount: number;
  totalCount: number;
  generatedUtc: string;
  controls: PostureControl[];
}

export function securityPosture(db: Db, now = new Date()): SecurityPosture {
  const admins = administratorCount(db);
  const openLockouts = lockoutsInEffect(db);
  const controls: PostureControl[] = [
    {
      key: 'streamTickets',
      label: 'Short-lived stream tickets',
      state: 'Enforced',
      summary:
        'Every viewing session needs a server-issued ticket that expires within a minute; sessions fail closed.',
      facts: [{ label: 'Ticket lifetime', value: '60 seconds', ok: true }],
    },
    {
      key: 'passwordHashing',
      label: 'Password hashing',
      state: 'Enforced',
      summary: 'Administrator and employee passwords are stored only as salted scrypt hashes.',
      facts: [{ label: 'Accounts', value: String(admins), ok: true }],
    },
    {
      key: 'refreshRotation',
      label: 'Refresh-token rotation',
      state: 'Enforced',
      summary: 'Each refresh replaces the refresh cookie; presenting a spent one revokes the whole family.',
      facts: [{ label: 'Reuse detection', value: 'On', ok: true }],
    },
    {
      key: 'auditTrail',
      label: 'Audit trail',
      state: 'Enforced',
      summary: 'Sign-ins, changes, viewing sessions and deletions are written to an append-only trail.',
      facts: [],
    },
    {
      key: 'violationLockout',
      label: 'Violation lockout',
      state: 'Partial',
      summary: 'Lockouts are shown on machines whose policy turns them on; maintenance mode suspends them.',
      facts: [{ label: 'Lockouts in effect', value: String(openLockouts), ok: openLockouts === 0 }],
    },
    {
      key: 'mfaRequired',
      label: 'Mandatory MFA for administrators',
      state: 'NotImplemented',
      summary: 'Authenticator codes are offered but not required of every administrator.',
      facts: [{ label: 'Required', value: 'No', ok: false }],
    },
  ];
  return {
    enforcedCount: controls.filter((c) => c.state === 'Enforced').length,
    totalCount: controls.length,
    generatedUtc: now.toISOString(),
    controls,
  };
}
