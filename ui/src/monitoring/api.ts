// The global monitoring policy read: the Policies page edits it, and the capability disclosure states
// what it switches on.
import { callJson } from '../service/call';
import type { MonitoringPolicy } from './types';

export function loadGlobalPolicy(): Promise<MonitoringPolicy> {
  return callJson<MonitoringPolicy>('/api/monitoring-policies/global', {
    fallback: 'Failed to load monitoring policy.',
  });
}
