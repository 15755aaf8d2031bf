// Calls of the Virtual Machines page: registering and deleting a machine.
import { callJson, callVoid } from '../service/call';
import type { RegistrationRequest } from './registration';

export function registerVirtualMachine(body: RegistrationRequest): Promise<unknown> {
  return callJson<unknown>('/api/vms', {
    method: 'POST',
    body,
    fallback: 'Failed to register virtual machine.',
  });
}

/** Also used by the workstation drawer's Danger Zone. */
export function deleteVirtualMachine(id: string): Promise<void> {
  return callVoid(`/api/vms/${id}`, { method: 'DELETE', fallback: 'Failed to delete the machine.' });
}
