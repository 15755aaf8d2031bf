import { randomBytes, randomUUID } from 'node:crypto';
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import type { AdminRow } from '../admin/store.ts';
import { MessageType, frame, parseRecord, splitRecords, type HubMessage } from './protocol.ts';

export const HUB_PATH = '/hubs/monitor';
const PING_INTERVAL_MS = 15_000;
const CLIENT_TIMEOUT_MS = 30_000;
const HANDSHAKE_TIMEOUT_MS = 15_000;
const NEGOTIATION_LIFETIME_MS = 60_000;

export interface HubConnection {
  readonly connectionId: string;
  readonly adminId: string;
  /** Sends an invocation without an id (an event) to this connection. */
  send(target: string, ...args: unknown[]): void;
  close(error?: string): void;
}

export type HubMethod = (connection: HubConnection, args: unknown[]) => unknown;

export interface HubAuth {
  /** The active administrator that a token names, or null. */
  authenticate(token: string): Promise<AdminRow | null>;
  originAllowed(origin: string | undefined): boolean;
}

interface Live extends HubConnection {
  socket: WebSocket;
  handshaken: boolean;
  lastHeard: number;
  buffer: string;
}

/** The monitor hub: negotiation, the WebSocket transport, the JSON protocol, events to administrators. */
export class MonitorHub {
  private readonly wss = new WebSocketServer({ noServer: true });
  private readonly pending = new Map<string, { connectionId: string; adminId: string; expires: number }>();
  private readonly live = new Map<string, Live>();
  private readonly methods = new Map<string, HubMethod>();
  private readonly disconnectHandlers: ((c: HubConnection) => void)[] = [];
  private readonly pinger: NodeJS.Timeout;

  constructor(private readonly auth: HubAuth) {
    this.pinger = setInterval(() => this.tick(), PING_INTERVAL_MS);
    this.pinger.unref();
  }

  /** Lets another area answer a hub method (viewing-session signalling, for one). */
  registerMethod(name: string, method: HubMethod): void {
    this.methods.set(name, method);
  }

  onDisconnect(handler: (c: HubConnection) => void): void {
    this.disconnectHandlers.push(handler);
  }

  negotiate(admin: AdminRow, version: number): object {
    const connectionId = randomUUID();
    const connectionToken = randomBytes(24).toString('base64url');
    const now = Date.now();
    for (const [k, v] of this.pending) if (v.expires < now) this.pending.delete(k);
    // Version 0 clients connect with the connection id itself.
    this.pending.set(version >= 1 ? connectionToken : connectionId, {
      connectionId,
      adminId: admin.id,
      expires: now + NEGOTIATION_LIFETIME_MS,
    });
    const transports = [{ transport: 'WebSockets', transferFormats: ['Text', 'Binary'] }];
    return version >= 1
      ? { negotiateVersion: 1, connectionId, connectionToken, availableTransports: transports }
      : { negotiateVersion: 0, connectionId, availableTransports: transports };
  }

  /** Handles an HTTP upgrade on the hub path; other paths are refused. */
  async upgrade(req: IncomingMessage, socket: Duplex, head: Buffer): Promise<void> {
    const refuse = (status: number, text: string): void => {
      socket.end(`HTTP/1.1 ${status} ${text}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    };
    const url = new URL(req.url ?? '/', 'http://hub.invalid');
    if (url.pathname !== HUB_PATH) return refuse(404, 'Not Found');
    if (!this.auth.originAllowed(req.headers.origin)) return refuse(403, 'Forbidden');
    const header = req.headers.authorization;
    const token =
      url.searchParams.get('access_token') ?? (header?.startsWith('Bearer ') ? header.slice(7) : null);
    const admin = token ? await this.auth.authenticate(token) : null;
    if (!admin) return refuse(401, 'Unauthorized');
    const id = url.searchParams.get('id') ?? '';
    const negotiation = this.pending.get(id);
    if (!negotiation || negotiation.expires < Date.now() || negotiation.adminId !== admin.id) {
      return refuse(404, 'Not Found');
    }
    this.pending.delete(id);
    this.wss.handleUpgrade(req, socket, head, (ws) => this.attach(ws, negotiation.connectionId, admin.id));
  }

  private attach(socket: WebSocket, connectionId: string, adminId: string): void {
    const conn: Live = {
      connectionId,
      adminId,
      socket,
      handshaken: false,
      lastHeard: Date.now(),
      buffer: '',
      send: (target, ...args) => {
        if (conn.handshaken) this.write(conn, { type: MessageType.Invocation, target, arguments: args });
      },
      close: (error) => {
        this.write(
          conn,
          error ? { type: MessageType.Close, error, allowReconnect: true } : { type: MessageType.Close },
        );
        socket.close(1000);
      },
    };
    this.live.set(connectionId, conn);
    const handshakeTimer = setTimeout(() => {
      if (!conn.handshaken) socket.terminate();
    }, HANDSHAKE_TIMEOUT_MS);
    handshakeTimer.unref();
    socket.on('message', (data, isBinary) => {
      conn.lastHeard = Date.now();
      conn.buffer += isBinary ? Buffer.from(data as Buffer).toString('utf8') : data.toString();
      const { records, rest } = splitRecords(conn.buffer);
      conn.buffer = rest;
      for (const record of records) this.receive(conn, record);
    });
    socket.on('close', () => {
      clearTimeout(handshakeTimer);
      if (this.live.get(connectionId) === conn) this.live.delete(connectionId);
      if (conn.handshaken) for (const h of this.disconnectHandlers) h(conn);
    });
    socket.on('error', () => socket.terminate());
  }

  private receive(conn: Live, record: string): void {
    const msg = parseRecord(record);
    if (!conn.handshaken) {
      if (!msg || msg.protocol !== 'json') {
        const name = msg?.protocol ?? 'unknown';
        conn.socket.send(frame({ error: `The protocol '${name}' is not supported.` }));
        conn.socket.close(1002);
        return;
      }
      conn.handshaken = true;
      conn.socket.send(frame({}));
      return;
    }
    if (!msg) return conn.close('The message could not be read.');
    switch (msg.type) {
      case MessageType.Invocation:
        void this.invoke(conn, msg);
        break;
      case MessageType.StreamInvocation:
        if (msg.invocationId) {
          this.write(conn, {
            type: MessageType.Completion,
            invocationId: msg.invocationId,
            error: 'Streaming is not supported.',
          });
        }
        break;
      case MessageType.Close:
        conn.socket.close(1000);
        break;
      default:
        // Pings, cancellations and stream items need no answer here.
        break;
    }
  }

  private async invoke(conn: Live, msg: HubMessage): Promise<void> {
    const method = msg.target ? this.methods.get(msg.target) : undefined;
    const reply = (body: { result?: unknown; error?: string }): void => {
      if (msg.invocationId)
        this.write(conn, { type: MessageType.Completion, invocationId: msg.invocationId, ...body });
    };
    if (!method) return reply({ error: `Unknown hub method '${msg.target ?? ''}'` });
    try {
      const result = await method(conn, Array.isArray(msg.arguments) ? msg.arguments : []);
      reply(result === undefined ? {} : { result });
    } catch (e) {
      reply({ error: e instanceof Error ? e.message : 'The hub method failed.' });
    }
  }

  private write(conn: Live, message: HubMessage): void {
    if (conn.socket.readyState === conn.socket.OPEN) conn.socket.send(frame(message));
  }

  private tick(): void {
    const now = Date.now();
    for (const conn of this.live.values()) {
      if (now - conn.lastHeard > CLIENT_TIMEOUT_MS) conn.socket.terminate();
      else if (conn.handshaken) this.write(conn, { type: MessageType.Ping });
    }
  }

  /** Sends an event to every connection that passes the filter. */
  broadcast(target: string, args: unknown[], filter: (adminId: string) => boolean = () => true): number {
    let sent = 0;
    for (const conn of this.live.values()) {
      if (conn.handshaken && filter(conn.adminId)) {
        conn.send(target, ...args);
        sent += 1;
      }
    }
    return sent;
  }

  connections(): HubConnection[] {
    return [...this.live.values()].filter((c) => c.handshaken);
  }

  /** Cuts every socket without a close message, as a network failure would; clients reconnect. */
  dropAll(): number {
    const n = this.live.size;
    for (const conn of this.live.values()) conn.socket.terminate();
    return n;
  }

  /** Ends the sessions of one administrator (signed out, disabled). */
  disconnectAdmin(adminId: string): void {
    for (const conn of this.live.values()) if (conn.adminId === adminId) conn.close('The session has ended.');
  }

  shutdown(): void {
    clearInterval(this.pinger);
    for (const conn of this.live.values()) conn.socket.terminate();
    this.live.clear();
    this.pending.clear();
    this.wss.close();
  }
}
