// What the Tolvane test files share: one stand-in signed in as a super administrator, an administrator
// with the view permissions and one without them, and the look-ups their checks make.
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
