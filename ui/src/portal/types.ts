// Records of the employee's workspace calls, with the service's field names.

export interface ProductivitySummary {
  totalSeconds: number;
  productiveSeconds: number;
  neutralSeconds: number;
  unproductiveSeconds: number;
  unknownSeconds: number;
  topApplications: { applicationName: string; totalSeconds: number }[];
}

export interface CalendarDay {
  date: string;
  totalSeconds: number;
}

export interface CalendarMonth {
  days: CalendarDay[];
}

export interface BreakRecord {
  startedUtc: string;
  plannedDurationSeconds: number | null;
  endedUtc: string | null;
}

export type ConsentKind = 'audio' | 'remoteControl' | 'microphone';
