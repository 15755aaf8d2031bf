import type { RegistrationRequest } from './types';
// The "Add Virtual Machine" wizard's form: its start values, the checks of each step and the
// request it sends. Values are sent as typed; only the checks trim.

export const OPERATING_SYSTEMS: readonly string[] = [
  'Windows 11 Pro',
  'Windows 10 Pro',
  'macOS Ventura',
  'Ubuntu 22.04 LTS',
];

export const DEFAULT_AGENT_VERSION = '2.4.1';

export interface RegistrationForm {
  fullName: string;
  email: string;
  department: string;
  vmName: string;
  ip: string;
  operatingSystem: string;
  agentVersion: string;
}

export type RegistrationField = keyof RegistrationForm;
export type RegistrationErrors = Partial<Record<RegistrationField, string>>;

/** The JSON body of POST /api/vms. */
export function initialRegistrationForm(firstDepartment: string): RegistrationForm {
  return {
    fullName: '',
    email: '',
    department: firstDepartment,
    vmName: '',
    ip: '',
    operatingSystem: OPERATING_SYSTEMS[0] ?? '',
    agentVersion: DEFAULT_AGENT_VERSION,
  };
}

export const TAILSCALE_RANGE_MESSAGE = 'Must be a valid Tailscale IP (100.64.0.0 – 100.127.255.255)';

/**
 * The address check of step 2: an error text, or null when the address lies in 100.64.0.0/10.
 * Parts convert like Number(): an empty part is 0 and blanks around a part are ignored.
 */
export function tailscaleAddressError(text: string): string | null {
  const trimmed = text.trim();
  if (trimmed === '') return 'Tailscale IP is required';
  const parts = trimmed.split('.').map((part) => Number(part));
  const valid =
    parts.length === 4 &&
    parts.every((n) => Number.isFinite(n) && n >= 0 && n <= 255) &&
    parts[0] === 100 &&
    parts[1]! >= 64 &&
    parts[1]! <= 127;
  return valid ? null : TAILSCALE_RANGE_MESSAGE;
}

export function validateEmployeeStep(form: RegistrationForm): RegistrationErrors {
  const errors: RegistrationErrors = {};
  if (form.fullName.trim() === '') errors.fullName = 'Employee name is required';
  const email = form.email.trim();
  if (email === '' || !email.includes('@')) errors.email = 'Valid email is required';
  return errors;
}

export function validateVmStep(form: RegistrationForm): RegistrationErrors {
  const errors: RegistrationErrors = {};
  if (form.vmName.trim() === '') errors.vmName = 'VM name is required';
  const ipError = tailscaleAddressError(form.ip);
  if (ipError) errors.ip = ipError;
  return errors;
}

export function hasErrors(errors: RegistrationErrors): boolean {
  return Object.keys(errors).length > 0;
}

export function registrationRequest(form: RegistrationForm): RegistrationRequest {
  return {
    name: form.vmName,
    employeeName: form.fullName,
    department: form.department,
    operatingSystem: form.operatingSystem,
    tailscaleAddress: form.ip,
    agentVersion: form.agentVersion,
    displays: [],
  };
}
