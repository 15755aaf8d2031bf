// The demo estate: who works where, on what, and in which state. Seeded data, fixed so demos and tests agree.
import type { ServiceStatus } from '../workstations/store.ts';

export const DEMO_ORGANIZATION_ID = 'org-demo';

export interface SeedMachine {
  employee: string;
  department: string;
  status: ServiceStatus;
  captureState?: string;
  captureDetail?: string;
  displays: 1 | 2;
  os: string;
  agent: string;
  enrollment?: string;
  neverSeen?: boolean;
}

const W11 = 'Windows 11 Pro 23H2';
const W10 = 'Windows 10 Enterprise 22H2';
const CURRENT = '4.2.1';

export const MACHINES: SeedMachine[] = [
  {
    employee: 'Jane Doe',
    department: 'Engineering',
    status: 'Online',
    captureState: 'Capturing',
    displays: 2,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Ravi Patel',
    department: 'Engineering',
    status: 'Online',
    captureState: 'Capturing',
    displays: 2,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Sofia Marin',
    department: 'Engineering',
    status: 'Reconnecting',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Kenji Watanabe',
    department: 'Engineering',
    status: 'Online',
    captureState: 'PausedLocked',
    captureDetail: 'The workstation is locked; capture resumes when it is unlocked.',
    displays: 2,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Amara Okafor',
    department: 'Design',
    status: 'Online',
    captureState: 'Capturing',
    displays: 2,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Lucas Moreau',
    department: 'Design',
    status: 'Connecting',
    captureState: 'Starting',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Hannah Berg',
    department: 'Design',
    status: 'Online',
    captureState: 'CaptureFailed',
    captureDetail: 'Desktop duplication failed: access denied (0x80070005).',
    displays: 1,
    os: W10,
    agent: CURRENT,
  },
  {
    employee: 'Mateo Silva',
    department: 'QA',
    status: 'Online',
    captureState: 'Capturing',
    displays: 1,
    os: W10,
    agent: CURRENT,
  },
  {
    employee: 'Yara Haddad',
    department: 'QA',
    status: 'Error',
    captureDetail: 'The capture service stopped unexpectedly.',
    displays: 1,
    os: W10,
    agent: CURRENT,
  },
  {
    employee: 'Noah Fischer',
    department: 'QA',
    status: 'Online',
    captureState: 'Capturing',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Olivia Chen',
    department: 'Finance',
    status: 'Online',
    captureState: 'Capturing',
    displays: 2,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Samuel Adeyemi',
    department: 'Finance',
    status: 'Offline',
    displays: 1,
    os: W10,
    agent: CURRENT,
  },
  {
    employee: 'Ingrid Holm',
    department: 'Finance',
    status: 'UpdateRequired',
    displays: 1,
    os: W10,
    agent: '3.9.4',
  },
  {
    employee: 'Diego Ramirez',
    department: 'Operations',
    status: 'Online',
    captureState: 'Capturing',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Fatima Zahra',
    department: 'Operations',
    status: 'AgentStopped',
    displays: 1,
    os: W10,
    agent: CURRENT,
  },
  {
    employee: 'Tom Becker',
    department: 'Operations',
    status: 'Online',
    captureState: 'Capturing',
    displays: 2,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Chloe Dubois',
    department: 'Marketing',
    status: 'Online',
    captureState: 'Capturing',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Aiden Murphy',
    department: 'Marketing',
    status: 'Offline',
    displays: 1,
    os: W11,
    agent: CURRENT,
    neverSeen: true,
    enrollment: 'Pending',
  },
  {
    employee: 'Mei Lin',
    department: 'HR',
    status: 'Online',
    captureState: 'Capturing',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  { employee: 'Grace Kim', department: 'HR', status: 'Offline', displays: 1, os: W10, agent: CURRENT },
  {
    employee: 'Oscar Lindqvist',
    department: 'Sales',
    status: 'Online',
    captureState: 'Capturing',
    displays: 2,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Leila Nasser',
    department: 'Sales',
    status: 'Online',
    captureState: 'Capturing',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Victor Petrov',
    department: 'Sales',
    status: 'Reconnecting',
    displays: 1,
    os: W10,
    agent: CURRENT,
  },
  {
    employee: 'Emma Novak',
    department: 'Legal',
    status: 'Online',
    captureState: 'Capturing',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  { employee: 'Daniel Costa', department: 'Legal', status: 'Offline', displays: 1, os: W10, agent: CURRENT },
  {
    employee: 'Priya Nair',
    department: 'IT',
    status: 'Online',
    captureState: 'Capturing',
    displays: 2,
    os: W11,
    agent: CURRENT,
  },
  {
    employee: 'Felix Wagner',
    department: 'IT',
    status: 'Online',
    captureState: 'Capturing',
    displays: 1,
    os: W11,
    agent: CURRENT,
  },
  { employee: 'Ana Sousa', department: 'IT', status: 'UpdateRequired', displays: 1, os: W11, agent: '4.0.0' },
];

export interface SeedAdmin {
  key: string;
  email: string;
  displayName: string;
  role: 'SuperAdministrator' | 'Administrator' | 'ReadOnlyMonitor';
  status: 'Active' | 'Disabled' | 'Locked';
  mustChangePassword?: boolean;
  totp?: boolean;
  /** Departments this administrator may view (Super Administrators see everything anyway). */
  departments?: string[];
  exportLogs?: boolean;
  capabilities?: string[];
  tabs?: Record<string, 'None' | 'ReadOnly' | 'ReadWrite'>;
}

const ALL_RW = {
  LiveMonitoring: 'ReadWrite',
  VirtualMachines: 'ReadWrite',
  Employees: 'ReadWrite',
  Analytics: 'ReadWrite',
  Logs: 'ReadWrite',
  Administrators: 'None',
  Security: 'ReadOnly',
  Settings: 'None',
  Policies: 'ReadWrite',
  Recordings: 'ReadWrite',
} as const;

export const ADMINS: SeedAdmin[] = [
  {
    key: 'super',
    email: 'mara.quill@orvalis.test',
    displayName: 'Mara Quill',
    role: 'SuperAdministrator',
    status: 'Active',
  },
  {
    key: 'super-mfa',
    email: 'theo.brandt@orvalis.test',
    displayName: 'Theo Brandt',
    role: 'SuperAdministrator',
    status: 'Active',
    totp: true,
  },
  {
    key: 'admin',
    email: 'nina.alvarez@orvalis.test',
    displayName: 'Nina Alvarez',
    role: 'Administrator',
    status: 'Active',
    departments: ['Engineering', 'Design', 'QA', 'Operations'],
    exportLogs: true,
    capabilities: ['DeleteRecordings', 'DeleteScreenshots', 'TolvaneView', 'TolvaneViewLogs'],
    tabs: { ...ALL_RW },
  },
  {
    key: 'admin-no-recordings',
    email: 'paul.hughes@orvalis.test',
    displayName: 'Paul Hughes',
    role: 'Administrator',
    status: 'Active',
    departments: ['Finance', 'Sales'],
    tabs: { ...ALL_RW, Recordings: 'None' },
  },
  {
    key: 'monitor',
    email: 'iris.tanaka@orvalis.test',
    displayName: 'Iris Tanaka',
    role: 'ReadOnlyMonitor',
    status: 'Active',
    departments: ['Engineering'],
    tabs: {
      ...ALL_RW,
      LiveMonitoring: 'ReadOnly',
      VirtualMachines: 'None',
      Policies: 'None',
      Employees: 'ReadOnly',
    },
  },
  {
    key: 'must-change',
    email: 'omar.rahman@orvalis.test',
    displayName: 'Omar Rahman',
    role: 'Administrator',
    status: 'Active',
    mustChangePassword: true,
    departments: ['HR', 'Legal'],
  },
  {
    key: 'disabled',
    email: 'elena.costa@orvalis.test',
    displayName: 'Elena Costa',
    role: 'Administrator',
    status: 'Disabled',
    departments: ['Marketing'],
  },
  {
    key: 'locked',
    email: 'lena.fischer@orvalis.test',
    displayName: 'Lena Fischer',
    role: 'ReadOnlyMonitor',
    status: 'Locked',
    departments: ['IT'],
  },
];

export interface SeedEmployee {
  /** Index into MACHINES. */
  machine: number;
  email: string;
  status: 'Active' | 'PendingApproval' | 'Disabled' | 'Rejected';
  mustChangePassword?: boolean;
  jobTitle: string;
}

export const EMPLOYEES: SeedEmployee[] = [
  { machine: 0, email: 'jane.doe@orvalis.test', status: 'Active', jobTitle: 'Frontend Engineer' },
  {
    machine: 1,
    email: 'ravi.patel@orvalis.test',
    status: 'Active',
    mustChangePassword: true,
    jobTitle: 'Backend Engineer',
  },
  { machine: 4, email: 'amara.okafor@orvalis.test', status: 'Active', jobTitle: 'Product Designer' },
  { machine: 7, email: 'mateo.silva@orvalis.test', status: 'PendingApproval', jobTitle: 'QA Analyst' },
  { machine: 11, email: 'samuel.adeyemi@orvalis.test', status: 'Disabled', jobTitle: 'Accountant' },
  { machine: 17, email: 'aiden.murphy@orvalis.test', status: 'Rejected', jobTitle: '' },
];
