// Runs an in-memory stand-in on a free port for UI tests that need the real service, in its own
// process (the UI's jsdom realm breaks the stand-in's crypto). Prints one JSON line: origin and a
// Super Administrator's access token; stops when its parent closes stdin.
import { createInterface } from 'node:readline';

const { buildApp } = await import(new URL('../../../../standin/src/app.ts', import.meta.url).href);
const { getAdmin } = await import(new URL('../../../../standin/src/admin/store.ts', import.meta.url).href);

const app = await buildApp({ control: true, passwordHashCost: 1024 });
await app.listen({ port: 0, host: '127.0.0.1' });
const admin = getAdmin(app.standin.db, 'adm-super');
const token = await app.standin.tokens.adminToken({
  id: admin.id,
  role: admin.role,
  email: admin.email,
  displayName: admin.display_name,
});
process.stdout.write(
  `${JSON.stringify({ origin: `http://127.0.0.1:${app.server.address().port}`, token })}\n`,
);

createInterface({ input: process.stdin }).on('close', () => {
  void app.close().then(() => process.exit(0));
});
