// Thin-operation helpers of the administrator's client, so each endpoint is a one-liner in its
// folder's api.ts:
//
//   export function loadThing(id: string): Promise<Thing> {
//     return callJson(`/api/things/${id}`, { fallback: 'Failed to load the thing.' });
//   }
//   export function saveThing(t: Thing): Promise<void> {
//     return callVoid('/api/things', { method: 'POST', body: t, fallback: 'Failed to save.', errors: 'api' });
//   }
//
// `body` is serialised as JSON unless it is a string, FormData, a Blob or raw bytes.

import { adminCaller } from './client';

export type { CallOptions } from './caller';

export const { callRaw, callJson, callVoid, callOptionalJson } = adminCaller;
