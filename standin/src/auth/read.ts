// What other parts of the service may read about sign-in sessions.
import type { Db } from '../db/database.ts';
import { adminSessionIsLive } from './store.ts';

/** Whether an administrator's sign-in session (the refresh family of a token) still lives. */
export function adminSessionLive(db: Db, sessionId: string, adminId: string): boolean {
  return adminSessionIsLive(db, sessionId, adminId);
}
