// Compile-time only: every record the stand-in sends must fit what the console reads, so a change on
// either side fails the typecheck instead of drifting apart silently.
import type {
  EmployeeProfile as ConsoleEmployeeProfile,
  MfaStatus as ConsoleMfaStatus,
  OwnAdministratorRecord as ConsoleOwnAdministratorRecord,
  SsoProvider as ConsoleSsoProvider,
  WorkstationRecord as ConsoleWorkstationRecord,
  OwnBreakRecord as ConsoleOwnBreakRecord,
  CalendarMonth as ConsoleCalendarMonth,
  ProductivitySummary as ConsoleProductivitySummary,
} from './console.ts';
import type { OwnBreakRecord } from './workspace/routes.ts';
import type { ActivitySummary } from './activity/summary.ts';
import type { WorkstationRecord } from './workstations/store.ts';
import type { OwnAdministratorRecord } from './admin/store.ts';
import type { EmployeeProfile } from './employees/store.ts';
import type { BreakChanged } from './breaks/events.ts';

type Fits<T extends U, U> = [T, U];

export type ServiceContract = [
  Fits<WorkstationRecord, ConsoleWorkstationRecord>,
  Fits<OwnAdministratorRecord, ConsoleOwnAdministratorRecord>,
  Fits<EmployeeProfile, ConsoleEmployeeProfile>,
  Fits<{ enabled: boolean; recoveryCodesRemaining: number }, ConsoleMfaStatus>,
  Fits<{ id: string; displayName: string }, ConsoleSsoProvider>,
  Fits<BreakChanged['kind'], 'Started' | 'Overstay' | 'Ended'>,
  Fits<OwnBreakRecord, ConsoleOwnBreakRecord>,
  Fits<ActivitySummary, ConsoleProductivitySummary>,
  Fits<{ year: number; month: number; days: { date: string; totalSeconds: number }[] }, ConsoleCalendarMonth>,
];
