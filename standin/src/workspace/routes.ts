import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentEmployee } from '../access/request.ts';
import { access, employeeSession } from '../access/need.ts';
import { recordAudit } from '../audit/store.ts';
import { beginBreak, finishBreak } from '../breaks/events.ts';
import { conflict } from '../http/errors.ts';
import { bodyObject, queryInt } from '../http/validate.ts';
import { categoriser, listRules, samplesIn } from '../activity/store.ts';
import { summarise } from '../activity/summary.ts';
import { employeeProfile, getEmployee, type EmployeeRow } from '../employees/store.ts';
import {
  MAX_SUMMARY_DAYS,
  avatarValue,
  consentValue,
  daysWorked,
  monthWindow,
  plannedBreakSeconds,
  profileChange,
} from './rules.ts';
import {
  ownRunningBreak,
  setAvatar,
  setConsent,
  updateOwnProfile,
  type ConsentKind,
  type OwnBreakRow,
} from './store.ts';
import { badRequest } from '../http/errors.ts';

const TOP_APPLICATIONS = 20;
const CONSENTS: readonly ConsentKind[] = ['audio', 'remote-control', 'microphone'];

export interface OwnBreakRecord {
  id: string;
  startedUtc: string;
  plannedDurationSeconds: number;
  endedUtc: string | null;
  reason: string | null;
}

const breakRecord = (b: OwnBreakRow): OwnBreakRecord => ({
  id: b.id,
  startedUtc: b.started_utc,
  plannedDurationSeconds: b.planned_seconds,
  endedUtc: b.ended_utc,
  reason: null,
});

function ownMachine(employee: EmployeeRow): string {
  if (!employee.virtual_machine_id) {
    throw conflict('Your account is not linked to a workstation.', 'no_workstation');
  }
  return employee.virtual_machine_id;
}

/** The employee's own machine's samples; an account without a machine has none. */
function ownSamples(ctx: AppContext, employee: EmployeeRow, from: Date, to: Date) {
  const vmIds = employee.virtual_machine_id ? [employee.virtual_machine_id] : [];
  return samplesIn(ctx.db, { vmIds, fromUtc: from.toISOString(), toUtc: to.toISOString() });
}

/** The signed-in employee's workspace: profile, picture, consent, own productivity, breaks and calendar. */
export async function workspaceRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const { db } = ctx;
  const guard = access(employeeSession());
  const me = (request: FastifyRequest) => currentEmployee(request);
  const fresh = (id: string) => employeeProfile(getEmployee(db, id)!);

  app.put('/api/employee/me', guard, async (request) => {
    const employee = me(request);
    updateOwnProfile(db, employee.id, profileChange(bodyObject(request.body)));
    return fresh(employee.id);
  });

  app.put('/api/employee/me/avatar', guard, async (request) => {
    const employee = me(request);
    setAvatar(db, employee.id, avatarValue(bodyObject(request.body)));
    return fresh(employee.id);
  });

  for (const kind of CONSENTS) {
    app.put(`/api/employee/consent/${kind}`, guard, async (request) => {
      const employee = me(request);
      const granted = consentValue(bodyObject(request.body));
      setConsent(db, employee.id, kind, granted, new Date());
      recordAudit(db, {
        eventType: granted ? 'ConsentGranted' : 'ConsentWithdrawn',
        vmId: employee.virtual_machine_id,
        sourceAddress: request.ip,
        metadata: { employeeId: employee.id, capability: kind },
      });
      return fresh(employee.id);
    });
  }

  app.get('/api/employee/summary', guard, async (request) => {
    const days = queryInt(request.query, 'days', 7);
    if (days > MAX_SUMMARY_DAYS) throw badRequest(`days must be at most ${MAX_SUMMARY_DAYS}.`);
    const now = new Date();
    const samples = ownSamples(ctx, me(request), new Date(now.getTime() - days * 86_400_000), now);
    return summarise(samples, categoriser(listRules(db)), TOP_APPLICATIONS);
  });

  app.get('/api/employee/calendar', guard, async (request) => {
    const query = (request.query ?? {}) as Record<string, unknown>;
    const year = Number(query.year);
    const month = Number(query.month);
    const { from, to } = monthWindow(year, month);
    // The window's end is inclusive in the sample query; the next month's first instant belongs to it.
    const samples = ownSamples(ctx, me(request), from, new Date(to.getTime() - 1));
    return { year, month, days: daysWorked(samples) };
  });

  app.get('/api/employee/breaks/active', guard, async (request, reply) => {
    const vmId = me(request).virtual_machine_id;
    const running = vmId ? ownRunningBreak(db, vmId) : undefined;
    // No break is an empty body, as the portal reads it.
    if (!running) return reply.code(200).send('');
    return breakRecord(running);
  });

  app.post('/api/employee/breaks/start', guard, async (request) => {
    const employee = me(request);
    const body = bodyObject(request.body);
    const planned = plannedBreakSeconds(body);
    if (body.reason !== undefined && body.reason !== null) throw badRequest('reason must be null.');
    const vmId = ownMachine(employee);
    if (ownRunningBreak(db, vmId)) throw conflict('You are already on a break.', 'break_running');
    beginBreak(ctx, vmId, planned);
    return breakRecord(ownRunningBreak(db, vmId)!);
  });

  app.post('/api/employee/breaks/end', guard, async (request) => {
    const vmId = ownMachine(me(request));
    if (!ownRunningBreak(db, vmId)) throw conflict('You are not on a break.', 'no_break');
    finishBreak(ctx, vmId);
    return { ended: true };
  });
}
