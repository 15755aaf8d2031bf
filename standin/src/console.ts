// The console's records that the stand-in answers with, taken as types only through the `@console/*`
// alias (tsconfig.json), so the two cannot drift apart silently. When a type moves inside ui/src, its
// line here is the one to change; nothing in the stand-in imports the console any other way.
export type { WorkstationDisplay, WorkstationRecord } from '@console/workstations/types.ts';
export type {
  AdministratorRecord,
  AdministratorStatus,
  EmployeeProfile,
  MfaStatus,
  OwnAdministratorRecord,
  SsoProvider,
} from '@console/session/types.ts';
export type { BreakSummary } from '@console/realtime/types.ts';
export type {
  BreakRecord as OwnBreakRecord,
  CalendarMonth,
  ProductivitySummary,
} from '@console/portal/types.ts';
