// What the Tolvane test files share: one stand-in signed in as a super administrator, an administrator
// with the view permissions and one without them, the look-ups their checks make, and the table of who
// may call what.
import { expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { useTestServer, type Json, type ServerFixture } from '../testing/server.ts';
import { allVms, type VmRow } from '../workstations/store.ts';

type TolvaneAdmin = 'super' | 'admin' | 'adminNoRecordings';

export interface TolvaneFixture extends ServerFixture<TolvaneAdmin> {
  /** The latest audit event of a type among the last 30. */
  lastAudit(type: string): Json;
  /** The demo estate's enrolled machines, by name. */
  enrolledVms(): VmRow[];
}

export function useTolvaneServer(): TolvaneFixture {
  const fixture = useTestServer({}, ['super', 'admin', 'adminNoRecordings']);
  return {
    ...fixture,
    lastAudit: (type) => latestAudit(fixture.server.ctx.db, 30).find((e) => e.eventType === type),
    enrolledVms: () => allVms(fixture.server.ctx.db).filter((v) => v.enrollment_state === 'Enrolled'),
  };
}

/** One test a row: the call as that administrator answers the status; changes carry `body`. */
export function answersByAdmin(
  fixture: TolvaneFixture,
  rows: readonly (readonly [string, string, TolvaneAdmin, number])[],
  body: unknown,
): void {
  it.each(rows)('%s %s as %s answers %i', async (method, path, who, status) => {
    const sent = method === 'GET' ? undefined : body;
    expect((await fixture.send(method, path, fixture.tokens[who], sent)).status).toBe(status);
  });
}
