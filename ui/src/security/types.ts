// Records of the activity reads, with the service's field names.

export interface ActivitySample {
  id: string;
  capturedUtc: string;
  applicationName: string;
  url?: string | null;
  windowTitle?: string | null;
  taskLabel?: string | null;
  category: string;
  durationSeconds: number;
  screenshotRef?: string | null;
}

export interface ActivityList {
  items: ActivitySample[];
  totalCount: number;
}

export interface ActivityQuery {
  vmId: string;
  category?: string;
  fromUtc?: string;
  toUtc?: string;
  page?: number;
  pageSize: number;
}
