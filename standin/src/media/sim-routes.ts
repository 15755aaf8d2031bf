// /__sim/media: how tests and demos make uploads arrive, run the cleanup and squeeze the server's space.

import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { badRequest, forbidden, notFound } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { getVm } from '../workstations/store.ts';
import { uploadOne } from './events.ts';
import { benchEstate } from './bench-estate.ts';
import { sweep } from './retention.ts';
import { setSpace } from './intake.ts';
import { mediaByKey } from './store.ts';
import { declareAll } from '../access/hook.ts';
import { CONTROL } from '../access/need.ts';

function optionalBytes(body: Record<string, unknown>, name: string): number | undefined {
  const v = body[name];
  if (v === undefined) return undefined;
  if (typeof v !== 'number' || !Number.isSafeInteger(v) || v < 0)
    throw badRequest(`${name} must be a whole number of bytes.`);
  return v;
}

export function mediaControlRoutes(app: FastifyInstance, ctx: AppContext): void {
  void app.register(
    async (sim) => {
      declareAll(sim, CONTROL);
      sim.addHook('onRequest', async () => {
        if (!ctx.settings.control)
          throw forbidden(
            'The control API is off; start the stand-in with STANDIN_CONTROL=1.',
            'control_disabled',
          );
      });

      /** An agent's upload now: body `vmId`, `kind` ("Recording" or "Screenshot"), optional `count` (the last one is answered). */
      sim.post('/uploads', async (request) => {
        const body = bodyObject(request.body);
        const vmId = body.vmId;
        const kind = body.kind;
        if (typeof vmId !== 'string' || !getVm(ctx.db, vmId)) throw notFound('No such virtual machine.');
        if (kind !== 'Recording' && kind !== 'Screenshot')
          throw badRequest('kind must be "Recording" or "Screenshot".');
        const count = body.count ?? 1;
        if (typeof count !== 'number' || !Number.isInteger(count) || count < 1 || count > 2000)
          throw badRequest('count must be a whole number from 1 to 2000.');
        let row = null;
        // Several at once (for large selections) are spread over the last seconds, newest last.
        const now = ctx.sim.clock.now().getTime();
        for (let i = count - 1; i >= 0; i--)
          row = await uploadOne(ctx, vmId, kind, Math.random, new Date(now - i));
        if (!row)
          throw badRequest('Recordings cannot be made here: ffmpeg is missing (scripts/setup installs it).');
        return {
          key: row.key,
          kind: row.kind,
          sizeBytes: row.size_bytes,
          sha256: row.sha256,
          capturedUtc: row.captured_utc,
        };
      });

      /** One stored item as the store holds it (digest, saved by whom). */
      sim.get<{ Querystring: { key?: string } }>('/item', async (request) => {
        const row = mediaByKey(ctx.db, request.query.key ?? '');
        if (!row) throw notFound('No such media item.');
        return {
          key: row.key,
          kind: row.kind,
          vmId: row.vm_id,
          sizeBytes: row.size_bytes,
          sha256: row.sha256,
          savedUtc: row.saved_utc,
          savedDevice: row.saved_device,
        };
      });

      /**
       * A measured estate: everything now waiting is marked saved, then `count` recordings of mixed sizes
       * adding up to about `totalBytes` wait to be saved.
       */
      sim.post('/bench-estate', async (request) => {
        const body = bodyObject(request.body);
        const count = body.count;
        const totalBytes = body.totalBytes;
        if (typeof count !== 'number' || !Number.isInteger(count) || count < 1 || count > 5000)
          throw badRequest('count must be a whole number from 1 to 5000.');
        if (
          typeof totalBytes !== 'number' ||
          !Number.isSafeInteger(totalBytes) ||
          totalBytes < count * 1024 ||
          totalBytes > 4 * 1024 ** 3
        )
          throw badRequest('totalBytes must be at least 1 KB per item and at most 4 GB.');
        const made = await benchEstate(ctx, count, totalBytes, ctx.sim.clock.now());
        if (made === null)
          throw badRequest('Recordings cannot be made here: ffmpeg is missing (scripts/setup installs it).');
        return made;
      });

      /** Runs the retention cleanup now, on the service's clock. */
      sim.post('/sweep', async () => sweep(ctx, ctx.sim.clock.now()));

      sim.post('/space', async (request) => {
        const body = bodyObject(request.body);
        setSpace(ctx, {
          capacityBytes: optionalBytes(body, 'capacityBytes'),
          intakeLimitBytes: optionalBytes(body, 'intakeLimitBytes'),
        });
        return { ok: true };
      });
    },
    { prefix: '/__sim/media' },
  );
}
