// The simulated agents' control API (/__sim/agents/{vmId}) as the viewing tests use it.
import { SERVICE_ORIGIN } from './settings.ts';
import { allVms } from './sim.ts';

export interface AgentRecord {
  liveSessions: string[];
  inputs: { type: string; [k: string]: unknown }[];
  chats: string[];
  calls: { outcome: string }[];
  /** Audio packets of the console's talk that reached the agent. */
  talkPackets: number;
}

async function call<T>(method: string, path: string, body?: unknown): Promise<T> {
  const res = await fetch(`${SERVICE_ORIGIN}/__sim/agents/${path}`, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  if (!res.ok) throw new Error(`${method} /__sim/agents/${path}: ${res.status} ${text}`);
  return JSON.parse(text) as T;
}

export const agents = {
  record: (vmId: string): Promise<AgentRecord> => call('GET', encodeURIComponent(vmId)),
  endSession: (vmId: string): Promise<{ ended: number }> =>
    call('POST', `${encodeURIComponent(vmId)}/end-session`),
};

/** Polls until `check` holds (or fails with the last value seen). */
export async function eventually<T>(
  read: () => Promise<T>,
  check: (value: T) => boolean,
  what: string,
  timeoutMs = 15_000,
): Promise<T> {
  const until = Date.now() + timeoutMs;
  let last: T = await read();
  while (!check(last)) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}; last: ${JSON.stringify(last)}`);
    await new Promise((r) => setTimeout(r, 200));
    last = await read();
  }
  return last;
}

/** The seeded machine whose policy and employee grant everything (a viewing session gets every right). */
export async function fullyGrantedVm(): Promise<string> {
  const vm = (await allVms()).find((v) => v.employeeName === 'Jane Doe');
  if (!vm) throw new Error('the demo estate has no machine of Jane Doe');
  return vm.id;
}
