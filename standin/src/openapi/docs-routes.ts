import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import type { FastifyInstance } from 'fastify';
import { CONTRACT_DIR } from './document.ts';
import { access, PUBLIC } from '../access/need.ts';

// The reference is drawn by a kept renderer from our own node_modules: nothing is fetched from elsewhere.
const RENDERER_DIR = dirname(createRequire(import.meta.url).resolve('swagger-ui-dist/package.json'));
const ASSETS: Record<string, string> = {
  'swagger-ui.css': 'text/css; charset=utf-8',
  'swagger-ui-bundle.js': 'text/javascript; charset=utf-8',
  'favicon-32x32.png': 'image/png',
};

const PAGE = `<!doctype html>
<html lang="en">
  <head>
    <meta charset="utf-8" />
    <title>Orvalis monitoring service: API reference</title>
    <link rel="stylesheet" href="/api-docs/assets/swagger-ui.css" />
    <link rel="icon" href="/api-docs/assets/favicon-32x32.png" />
  </head>
  <body>
    <div id="reference"></div>
    <script src="/api-docs/assets/swagger-ui-bundle.js"></script>
    <script src="/api-docs/start.js"></script>
  </body>
</html>
`;

// A file of its own rather than an inline script, so the page works under a strict content policy.
const START = `window.ui = SwaggerUIBundle({
  url: '/api-docs/openapi.yaml',
  dom_id: '#reference',
  deepLinking: true,
  validatorUrl: null,
  tryItOutEnabled: false,
});
`;

/** The contract as served (`/api-docs/openapi.yaml`, `/api-docs/hub.yaml`) and a readable reference at `/api-docs`. */
export function docsRoutes(app: FastifyInstance): void {
  app.get('/api-docs', access(PUBLIC), async (_request, reply) =>
    reply.type('text/html; charset=utf-8').send(PAGE),
  );
  app.get('/api-docs/start.js', access(PUBLIC), async (_request, reply) =>
    reply.type(ASSETS['swagger-ui-bundle.js']!).send(START),
  );
  for (const name of ['openapi.yaml', 'hub.yaml']) {
    app.get(`/api-docs/${name}`, access(PUBLIC), async (_request, reply) =>
      reply.type('application/yaml; charset=utf-8').send(readFileSync(join(CONTRACT_DIR, name), 'utf8')),
    );
  }
  app.get<{ Params: { file: string } }>('/api-docs/assets/:file', access(PUBLIC), async (request, reply) => {
    const type = ASSETS[request.params.file];
    if (!type) return reply.code(404).send({ message: 'Not found.', error: 'Not Found', code: 'not_found' });
    return reply.type(type).send(readFileSync(join(RENDERER_DIR, request.params.file)));
  });
}
