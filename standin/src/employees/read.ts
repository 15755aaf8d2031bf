// What other parts of the service may read about employees and their sessions.
import type { Db } from '../db/database.ts';
import { getEmployee, sessionIsLive, type EmployeeRow } from './store.ts';

export type { EmployeeRow };

/** The employee of a live session, or undefined. */
export function employeeOfSession(db: Db, sessionId: string, employeeId: string): EmployeeRow | undefined {
  if (!sessionIsLive(db, sessionId, employeeId)) return undefined;
  return getEmployee(db, employeeId);
}
