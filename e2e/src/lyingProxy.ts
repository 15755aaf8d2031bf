// A forward proxy that the desktop host's web engine is pointed at (`--proxy-server`), standing for a
// service, or something on the way to it, that cannot be trusted: each answer from the service origin
// may be rewritten or held back before the console sees it. Everything else passes through unchanged
// (the host's command channel, the hub's WebSocket through CONNECT).
import { createServer, request as httpRequest, type IncomingHttpHeaders } from 'node:http';
import { connect } from 'node:net';
import { SERVICE_PORT } from './settings.ts';

export interface ProxyAnswer {
  status: number;
  headers: IncomingHttpHeaders;
  body: Buffer;
}

/** Changes one answer of the service; `path` includes the query. Return the answer to send. */
export type Rewrite = (
  method: string,
  path: string,
  answer: ProxyAnswer,
) => ProxyAnswer | Promise<ProxyAnswer>;

export interface LyingProxy {
  port: number;
  /** Engine flags that route every request of the host's web engine through this proxy. */
  engineFlags: string;
  rewrite: Rewrite | null;
  stop: () => Promise<void>;
}

/** Listens on the service port plus 30, which the end-to-end runs leave free. */
export async function startLyingProxy(): Promise<LyingProxy> {
  const port = SERVICE_PORT + 30;
  const sockets = new Set<import('node:net').Socket>();
  const proxy: LyingProxy = {
    port,
    engineFlags: `--proxy-server=http://127.0.0.1:${port} --proxy-bypass-list=<-loopback>`,
    rewrite: null,
    stop: () =>
      new Promise<void>((done) => {
        for (const s of sockets) s.destroy();
        server.close(() => done());
      }),
  };
  const server = createServer((req, res) => {
    const target = new URL(req.url ?? '/');
    const headers = { ...req.headers };
    // Bodies are rewritten as bytes: no compression on the way.
    delete headers['accept-encoding'];
    delete headers['proxy-connection'];
    const upstream = httpRequest(
      {
        host: target.hostname,
        port: target.port,
        path: target.pathname + target.search,
        method: req.method,
        headers,
      },
      async (answer) => {
        const ours = Number(target.port) === SERVICE_PORT && proxy.rewrite !== null;
        if (!ours) {
          res.writeHead(answer.statusCode ?? 502, answer.headers);
          answer.pipe(res);
          return;
        }
        const chunks: Buffer[] = [];
        for await (const chunk of answer) chunks.push(chunk as Buffer);
        try {
          const changed = await proxy.rewrite!(req.method ?? 'GET', target.pathname + target.search, {
            status: answer.statusCode ?? 502,
            headers: answer.headers,
            body: Buffer.concat(chunks),
          });
          const out = { ...changed.headers, 'content-length': String(changed.body.length) };
          delete out['transfer-encoding'];
          res.writeHead(changed.status, out);
          res.end(changed.body);
        } catch (e) {
          res.writeHead(502).end(String(e));
        }
      },
    );
    upstream.on('error', () => res.writeHead(502).end());
    req.pipe(upstream);
  });
  // WebSockets (and anything else tunnelled) go straight through.
  server.on('connect', (req, client, head) => {
    const [host, p] = (req.url ?? '').split(':');
    const upstream = connect(Number(p), host!, () => {
      client.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      upstream.write(head);
      upstream.pipe(client);
      client.pipe(upstream);
    });
    for (const s of [client, upstream]) {
      sockets.add(s);
      s.on('close', () => sockets.delete(s));
      s.on('error', () => {
        client.destroy();
        upstream.destroy();
      });
    }
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise<void>((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done());
  });
  return proxy;
}
