// Calls of the Tolvane module.
import { callJson } from '../service/call';

/** Whether the Tolvane module is on; any failure counts as off. */
export async function loadTolvaneEnabled(): Promise<boolean> {
  try {
    const status = await callJson<{ enabled?: unknown }>('/api/tolvane/status', { fallback: '' });
    return status.enabled === true;
  } catch {
    return false;
  }
}
