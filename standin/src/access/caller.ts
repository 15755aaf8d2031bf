// Who is calling, read once per request from the bearer token: the administrator with their session, tab
// levels (as the role bounds them), data permissions and organisation; or the employee; or the agent.
import type { AppContext } from '../context.ts';
import { TABS, administratorFacts, type AdminRow, type Tab, type TabLevel } from '../admin/read.ts';
import { adminSessionLive } from '../auth/read.ts';
import { isAgentToken } from '../auth/agent-tokens.ts';
import { employeeOfSession, type EmployeeRow } from '../employees/read.ts';
import { machineOfAgent } from '../workstations/read.ts';
import { effectiveLevel } from './levels.ts';

export interface AdminCaller {
  kind: 'admin';
  admin: AdminRow;
  sessionId: string;
  /** Every tab at the level the caller works with. */
  tabs: ReadonlyMap<Tab, TabLevel>;
  capabilities: ReadonlySet<string>;
  mustChangePassword: boolean;
  mfaEnrollmentPending: boolean;
}

export interface EmployeeCaller {
  kind: 'employee';
  employee: EmployeeRow;
  sessionId: string;
}

export interface AgentCaller {
  kind: 'agent';
  vmId: string;
}

/** The active administrator of a valid access token whose session still lives, with what they may do. */
export async function adminCaller(ctx: AppContext, token: string): Promise<AdminCaller | null> {
  const claims = await ctx.tokens.verifyAdmin(token);
  if (!claims) return null;
  const facts = administratorFacts(ctx.db, claims.sub);
  if (!facts || facts.row.status !== 'Active' || !adminSessionLive(ctx.db, claims.sid, facts.row.id))
    return null;
  const role = facts.row.role;
  return {
    kind: 'admin',
    admin: facts.row,
    sessionId: claims.sid,
    tabs: new Map(TABS.map((tab) => [tab, effectiveLevel(role, tab, facts.tabs.get(tab) ?? 'None')])),
    capabilities: facts.capabilities,
    mustChangePassword: facts.row.must_change_password === 1,
    mfaEnrollmentPending: facts.mfaEnrollmentPending,
  };
}

export async function employeeCaller(ctx: AppContext, token: string): Promise<EmployeeCaller | null> {
  const claims = await ctx.tokens.verifyEmployee(token);
  if (!claims) return null;
  const employee = employeeOfSession(ctx.db, claims.jti, claims.sub);
  if (!employee || employee.status !== 'Active') return null;
  return { kind: 'employee', employee, sessionId: claims.jti };
}

export function agentCaller(ctx: AppContext, token: string): AgentCaller | null {
  if (!isAgentToken(token)) return null;
  const vmId = machineOfAgent(ctx.db, token);
  return vmId ? { kind: 'agent', vmId } : null;
}
