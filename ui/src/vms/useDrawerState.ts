// What the drawer keeps across its tabs: the status override after Disconnect, presence, the uninstall
// password (loaded once per drawer), the last enrollment token and the last issued certificate.
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import type { WorkstationRow, WorkstationStatus } from '../workstations/types';
import { usePresence, type Presence } from '../workstations/usePresence';
import {
  disconnectVirtualMachine,
  generateEnrollmentToken,
  loadUninstallPassword,
  saveUninstallPassword,
} from './api';
import type { EnrollmentTokenResult, IssuedCertificate } from './types';

export type PasswordLoad = 'idle' | 'loading' | 'loaded' | 'failed';

export interface DrawerState {
  /** The status in the header: `offline` after a disconnect until the row itself changes. */
  shownStatus: WorkstationStatus;
  presence: Presence;
  disconnecting: boolean;
  disconnect(): Promise<void>;
  /** Disconnect and delete failures, shown in the Danger Zone. */
  dangerError: string | null;
  setDangerError(text: string | null): void;

  password: { load: PasswordLoad; value: string | null };
  ensurePasswordLoaded(): void;
  retryPasswordLoad(): void;
  savePassword(value: string | null): Promise<void>;

  token: EnrollmentTokenResult | null;
  tokenError: string | null;
  generating: boolean;
  generateToken(): Promise<void>;

  issued: IssuedCertificate | null;
  setIssued(issued: IssuedCertificate | null): void;
}

export function useDrawerState(row: WorkstationRow): DrawerState {
  const presence = usePresence(row.id, row.status === 'connected');
  // The override holds while the row is the one that was shown when the disconnect succeeded: a later
  // status push or list reload hands a new row, and the service's word wins again.
  const [overrideFor, setOverrideFor] = useState<WorkstationRow | null>(null);
  const [disconnecting, setDisconnecting] = useState(false);
  const [dangerError, setDangerError] = useState<string | null>(null);
  const [password, setPassword] = useState<{ load: PasswordLoad; value: string | null }>({
    load: 'idle',
    value: null,
  });
  const [token, setToken] = useState<EnrollmentTokenResult | null>(null);
  const [tokenError, setTokenError] = useState<string | null>(null);
  const [generating, setGenerating] = useState(false);
  const [issued, setIssued] = useState<IssuedCertificate | null>(null);
  const guard = useRequestGuard();
  const rowRef = useRef(row);
  useEffect(() => {
    rowRef.current = row;
  });

  const loadPassword = useCallback(() => {
    const ticket = guard.begin();
    setPassword({ load: 'loading', value: null });
    loadUninstallPassword(row.id).then(
      (value) => ticket.isCurrent() && setPassword({ load: 'loaded', value }),
      () => ticket.isCurrent() && setPassword({ load: 'failed', value: null }),
    );
  }, [guard, row.id]);

  return {
    shownStatus: overrideFor !== null && overrideFor === row ? 'offline' : row.status,
    presence,
    disconnecting,
    async disconnect() {
      setDisconnecting(true);
      setDangerError(null);
      try {
        await disconnectVirtualMachine(row.id);
        setOverrideFor(rowRef.current);
      } catch (caught) {
        setDangerError(failureText(caught, 'Could not disconnect the machine.'));
      } finally {
        setDisconnecting(false);
      }
    },
    dangerError,
    setDangerError,

    password,
    ensurePasswordLoaded() {
      if (password.load === 'idle') loadPassword();
    },
    retryPasswordLoad: loadPassword,
    async savePassword(value) {
      await saveUninstallPassword(row.id, value);
      setPassword({ load: 'loaded', value });
    },

    token,
    tokenError,
    generating,
    async generateToken() {
      setGenerating(true);
      setTokenError(null);
      try {
        setToken(await generateEnrollmentToken(row.id));
      } catch (caught) {
        setTokenError(failureText(caught, 'Failed to generate an enrollment token.'));
      } finally {
        setGenerating(false);
      }
    },

    issued,
    setIssued,
  };
}
