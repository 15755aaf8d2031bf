import { readFileSync } from 'node:fs';
import YAML from 'yaml';
import type { Mismatch } from './answers.ts';
import { CONTRACT_DIR, type Schema } from './document.ts';
import { firstProblem, validatorFor } from './validators.ts';

interface HubContract {
  $defs: Record<string, Schema>;
  monitor: { events: Record<string, Schema> };
  viewing: { events: Record<string, Schema> };
}

let events: { monitor: Map<string, Schema>; viewing: Map<string, Schema> } | null = null;

function load(): NonNullable<typeof events> {
  if (events) return events;
  const hub = YAML.parse(readFileSync(`${CONTRACT_DIR}hub.yaml`, 'utf8')) as HubContract;
  // Each event's schema carries the shared definitions, so it compiles on its own.
  const withDefs = (schema: Schema): Schema => ({ ...schema, $defs: hub.$defs });
  events = {
    monitor: new Map(Object.entries(hub.monitor.events).map(([name, s]) => [name, withDefs(s)])),
    viewing: new Map(Object.entries(hub.viewing.events).map(([name, s]) => [name, withDefs(s)])),
  };
  return events;
}

/**
 * Checks an event about to go to a console connection against hub.yaml: a monitor connection may get only
 * the monitor events, a viewing connection only its session's events, each with arguments of their shape.
 */
export function checkHubEvent(
  purpose: 'monitor' | 'viewing',
  target: string,
  args: unknown[],
): Mismatch | null {
  const call = `hub event ${target} to a ${purpose} connection`;
  const schema = load()[purpose].get(target);
  if (!schema)
    return { call, status: 0, field: '/', problem: 'is an event the contract does not send there' };
  const validate = validatorFor(schema);
  if (validate(args)) return null;
  const { field, problem } = firstProblem(validate.errors);
  return { call, status: 0, field, problem };
}
