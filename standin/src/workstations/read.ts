// What other parts of the service may read about machines and their agents.
import type { Db } from '../db/database.ts';
import { getVm, machineOfAgentToken } from './store.ts';

/** The machine an agent token speaks for, while that machine exists. */
export function machineOfAgent(db: Db, token: string): string | undefined {
  const vmId = machineOfAgentToken(db, token);
  return vmId !== undefined && getVm(db, vmId) !== undefined ? vmId : undefined;
}

export function machineExists(db: Db, vmId: string): boolean {
  return getVm(db, vmId) !== undefined;
}
