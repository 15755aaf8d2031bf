// The employees a scope may name.
import { callJson } from '../service/call';
import type { AssignableEmployee } from './types';

export function loadAssignableEmployees(): Promise<AssignableEmployee[]> {
  return callJson<AssignableEmployee[]>('/api/tolvane/policies/assignable-employees', {
    fallback: 'Failed to load employees.',
  });
}
