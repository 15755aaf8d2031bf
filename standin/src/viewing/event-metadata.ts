// What a console may attach to a logged viewing event: a small, shallow object. The audit trail keeps
// it, so its size and depth are bounded before anything else reads it.
import { badRequest } from '../http/errors.ts';

export const MAX_METADATA_BYTES = 4096;
export const MAX_METADATA_DEPTH = 8;

export function eventMetadata(raw: unknown): Record<string, unknown> {
  if (raw === undefined || raw === null) return {};
  if (typeof raw !== 'object' || Array.isArray(raw)) throw badRequest('metadata must be an object or null.');
  // Walked without recursion, so a deeply nested body cannot exhaust the stack here.
  const stack: [unknown, number][] = [[raw, 1]];
  while (stack.length > 0) {
    const [value, depth] = stack.pop()!;
    if (value === null || typeof value !== 'object') continue;
    if (depth > MAX_METADATA_DEPTH)
      throw badRequest(`metadata may nest at most ${MAX_METADATA_DEPTH} levels.`);
    for (const child of Object.values(value)) stack.push([child, depth + 1]);
  }
  if (Buffer.byteLength(JSON.stringify(raw)) > MAX_METADATA_BYTES)
    throw badRequest(`metadata must be at most ${MAX_METADATA_BYTES} bytes.`);
  return raw as Record<string, unknown>;
}
