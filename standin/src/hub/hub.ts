import { randomBytes, randomUUID } from 'node:crypto';
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import { MessageType, frame, parseRecord, type HubMessage } from './protocol.ts';
import { RecordReader } from './records.ts';

export const HUB_PATH = '/hubs/monitor';
const PING_INTERVAL_MS = 15_000;
const CLIENT_TIMEOUT_MS = 30_000;
const HANDSHAKE_TIMEOUT_MS = 15_000;
const NEGOTIATION_LIFETIME_MS = 60_000;
/** The largest hub message, and the most a connection may hold of a message not yet ended. */
export const MAX_MESSAGE_BYTES = 1024 * 1024;
const TOO_LARGE = 'The message is too large.';
/** Frames one unfinished message may take; real clients send a message in one or a few. */
export const MAX_FRAMES_PER_MESSAGE = 1024;
/** How long the service waits for a client's result (an agent opening a session's media, answering an offer). */
export const INVOKE_TIMEOUT_MS = 20_000;

/** Who is at the other end of a hub connection. */
export type Principal =
  /** A console, for one administrator's sign-in session (the session id is in the access token). */
  | { kind: 'admin'; adminId: string; sessionId: string }
  /** The agent of one machine, with the agent token the service issued to it. */
  | { kind: 'agent'; vmId: string };

export type PrincipalKind = Principal['kind'];

export interface HubConnection {
  readonly connectionId: string;
  readonly principal: Principal;
  /**
   * What a console opened the connection for: its monitor connection, or one viewing session's (set when
   * it joins a session). A viewing connection listens to its session's events only.
   */
  purpose: 'monitor' | 'viewing';
  /** Sends an event (an invocation without an id); the event must be declared for this kind of connection. */
  send(target: string, ...args: unknown[]): void;
  /**
   * Invokes a declared event on the client and waits for the client's result; fails with the client's
   * error, when the connection goes away, or after `INVOKE_TIMEOUT_MS`.
   */
  invoke(target: string, ...args: unknown[]): Promise<unknown>;
  /** Ends the connection; without `allowReconnect` the client does not try again. */
  close(error?: string, allowReconnect?: boolean): void;
}

/** A hub method an area answers; callers of another kind get an error completion. */
export interface HubMethod {
  callers: readonly PrincipalKind[];
  handle(connection: HubConnection, args: unknown[]): unknown;
}

/** What an area adds to the hub: the methods it answers and the events it sends, each with its audience. */
export interface HubContribution {
  methods?: Record<string, HubMethod>;
  events?: Record<string, readonly PrincipalKind[]>;
}

export interface HubAuth {
  /** The principal a token names (an administrator's access token or an agent token), or null. */
  authenticate(token: string): Promise<Principal | null>;
  /** Whether a connected principal may stay (checked at every ping, so an ended session cannot linger). */
  stillValid(principal: Principal): boolean;
  originAllowed(origin: string | undefined): boolean;
  hostAllowed(host: string | undefined): boolean;
  /** Sees every event sent to a console before it goes (the contract check of test runs). */
  observeEvent?(connection: HubConnection, target: string, args: unknown[]): void;
}

interface Live extends HubConnection {
  socket: WebSocket;
  handshaken: boolean;
  lastHeard: number;
  reader: RecordReader;
  /** Invocations of the client that wait for its completion, by invocation id. */
  awaiting: Map<string, { resolve(value: unknown): void; reject(error: Error): void }>;
}

// The token factory may hand out a fresh token between negotiation and connection (another session of
// the same administrator); the connection then belongs to the token it connected with.
function samePrincipal(a: Principal, b: Principal): boolean {
  if (a.kind === 'admin' && b.kind === 'admin') return a.adminId === b.adminId;
  if (a.kind === 'agent' && b.kind === 'agent') return a.vmId === b.vmId;
  return false;
}

/** The monitor hub: negotiation, the WebSocket transport, the JSON protocol, methods and events of the areas. */
export class MonitorHub {
  // A frame past the cap is refused by the socket itself (close code 1009) before it is held in memory.
  private readonly wss = new WebSocketServer({ noServer: true, maxPayload: MAX_MESSAGE_BYTES });
  private readonly pending = new Map<
    string,
    { connectionId: string; principal: Principal; expires: number }
  >();
  private readonly live = new Map<string, Live>();
  private readonly methods = new Map<string, HubMethod & { area: string }>();
  private readonly events = new Map<string, { area: string; audience: readonly PrincipalKind[] }>();
  private readonly disconnectHandlers: ((c: HubConnection) => void)[] = [];
  private readonly connectHandlers: ((c: HubConnection) => void)[] = [];
  private invocations = 0;
  private readonly pinger: NodeJS.Timeout;

  constructor(private readonly auth: HubAuth) {
    this.pinger = setInterval(() => this.tick(), PING_INTERVAL_MS);
    this.pinger.unref();
  }

  /** Adds an area's methods and events; a name taken by another area is a wiring mistake and throws. */
  contribute(area: string, contribution: HubContribution): void {
    for (const [name, method] of Object.entries(contribution.methods ?? {})) {
      const taken = this.methods.get(name);
      if (taken) throw new Error(`hub method '${name}' of area ${area} is already answered by ${taken.area}`);
      this.methods.set(name, { ...method, area });
    }
    for (const [name, audience] of Object.entries(contribution.events ?? {})) {
      const taken = this.events.get(name);
      if (taken) throw new Error(`hub event '${name}' of area ${area} is already sent by ${taken.area}`);
      this.events.set(name, { area, audience });
    }
  }

  /** Runs when a connection has completed its handshake (areas wait for an agent to come back). */
  onConnect(handler: (c: HubConnection) => void): void {
    this.connectHandlers.push(handler);
  }

  /** Runs when a handshaken connection goes away (areas clean up what it held). */
  onDisconnect(handler: (c: HubConnection) => void): void {
    this.disconnectHandlers.push(handler);
  }

  negotiate(principal: Principal, version: number): object {
    const connectionId = randomUUID();
    const connectionToken = randomBytes(24).toString('base64url');
    const now = Date.now();
    for (const [k, v] of this.pending) if (v.expires < now) this.pending.delete(k);
    // Version 0 clients connect with the connection id itself.
    this.pending.set(version >= 1 ? connectionToken : connectionId, {
      connectionId,
      principal,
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
    if (!this.auth.hostAllowed(req.headers.host)) return refuse(421, 'Misdirected Request');
    if (url.pathname !== HUB_PATH) return refuse(404, 'Not Found');
    if (!this.auth.originAllowed(req.headers.origin)) return refuse(403, 'Forbidden');
    const header = req.headers.authorization;
    const token =
      url.searchParams.get('access_token') ?? (header?.startsWith('Bearer ') ? header.slice(7) : null);
    const principal = token ? await this.auth.authenticate(token) : null;
    if (!principal) return refuse(401, 'Unauthorized');
    const id = url.searchParams.get('id') ?? '';
    const negotiation = this.pending.get(id);
    if (
      !negotiation ||
      negotiation.expires < Date.now() ||
      !samePrincipal(negotiation.principal, principal)
    ) {
      return refuse(404, 'Not Found');
    }
    this.pending.delete(id);
    this.wss.handleUpgrade(req, socket, head, (ws) => this.attach(ws, negotiation.connectionId, principal));
  }

  private attach(socket: WebSocket, connectionId: string, principal: Principal): void {
    const conn: Live = {
      connectionId,
      principal,
      purpose: 'monitor',
      socket,
      handshaken: false,
      lastHeard: Date.now(),
      reader: new RecordReader(MAX_MESSAGE_BYTES, MAX_FRAMES_PER_MESSAGE),
      awaiting: new Map(),
      send: (target, ...args) => {
        this.checkAudience(target, principal.kind);
        if (principal.kind === 'admin') this.auth.observeEvent?.(conn, target, args);
        if (conn.handshaken) this.write(conn, { type: MessageType.Invocation, target, arguments: args });
      },
      invoke: (target, ...args) => {
        this.checkAudience(target, principal.kind);
        if (!conn.handshaken || socket.readyState !== socket.OPEN) {
          return Promise.reject(new Error('The connection is not open.'));
        }
        const invocationId = `s${(this.invocations += 1)}`;
        return new Promise((resolve, reject) => {
          const timer = setTimeout(() => {
            conn.awaiting.delete(invocationId);
            reject(new Error(`'${target}' got no answer in time.`));
          }, INVOKE_TIMEOUT_MS);
          timer.unref();
          const done = (): void => {
            clearTimeout(timer);
            conn.awaiting.delete(invocationId);
          };
          conn.awaiting.set(invocationId, {
            resolve: (value) => {
              done();
              resolve(value);
            },
            reject: (error) => {
              done();
              reject(error);
            },
          });
          this.write(conn, { type: MessageType.Invocation, invocationId, target, arguments: args });
        });
      },
      close: (error, allowReconnect = true) => {
        this.write(
          conn,
          error ? { type: MessageType.Close, error, allowReconnect } : { type: MessageType.Close },
        );
        socket.close(1000);
      },
    };
    this.live.set(connectionId, conn);
    const handshakeTimer = setTimeout(() => {
      if (!conn.handshaken) socket.terminate();
    }, HANDSHAKE_TIMEOUT_MS);
    handshakeTimer.unref();
    let refused = false;
    socket.on('message', (data, isBinary) => {
      if (refused) return;
      conn.lastHeard = Date.now();
      // A message may span frames, but neither its size nor its number of frames may pass the caps.
      const records = conn.reader.push(
        isBinary ? Buffer.from(data as Buffer).toString('utf8') : data.toString(),
      );
      if (records === null) {
        refused = true;
        this.write(conn, { type: MessageType.Close, error: TOO_LARGE, allowReconnect: false });
        socket.close(1009, TOO_LARGE);
        return;
      }
      for (const record of records) this.receive(conn, record);
    });
    socket.on('close', () => {
      clearTimeout(handshakeTimer);
      for (const waiting of [...conn.awaiting.values()]) waiting.reject(new Error('The connection closed.'));
      if (this.live.get(connectionId) === conn) this.live.delete(connectionId);
      if (conn.handshaken) for (const h of this.disconnectHandlers) h(conn);
    });
    socket.on('error', () => socket.terminate());
  }

  private checkAudience(target: string, kind: PrincipalKind): void {
    const event = this.events.get(target);
    if (!event) throw new Error(`hub event '${target}' is not declared by any area`);
    if (!event.audience.includes(kind))
      throw new Error(`hub event '${target}' is not sent to ${kind} connections`);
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
      for (const h of this.connectHandlers) h(conn);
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
      case MessageType.Completion: {
        // Only invocations this service made are completed; anything else is ignored.
        const waiting =
          typeof msg.invocationId === 'string' ? conn.awaiting.get(msg.invocationId) : undefined;
        if (!waiting) break;
        if (typeof msg.error === 'string') waiting.reject(new Error(msg.error));
        else waiting.resolve(msg.result);
        break;
      }
      case MessageType.Close:
        conn.socket.close(1000);
        break;
      default:
        // Pings, cancellations and stream items need no answer here.
        break;
    }
  }

  private async invoke(conn: Live, msg: HubMessage): Promise<void> {
    const method = typeof msg.target === 'string' ? this.methods.get(msg.target) : undefined;
    const reply = (body: { result?: unknown; error?: string }): void => {
      if (msg.invocationId)
        this.write(conn, { type: MessageType.Completion, invocationId: msg.invocationId, ...body });
    };
    // A method this kind of connection may not call answers as an unknown one: nothing is given away.
    if (!method || !method.callers.includes(conn.principal.kind)) {
      return reply({ error: `Unknown hub method '${typeof msg.target === 'string' ? msg.target : ''}'` });
    }
    try {
      const result = await method.handle(conn, Array.isArray(msg.arguments) ? msg.arguments : []);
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
      else if (!this.auth.stillValid(conn.principal)) conn.close('The session has ended.', false);
      else if (conn.handshaken) this.write(conn, { type: MessageType.Ping });
    }
  }

  /**
   * Sends an event to every connection of the event's audience that passes the filter; returns how many
   * received it.
   */
  broadcast(
    target: string,
    args: unknown[],
    filter: (principal: Principal, connection: HubConnection) => boolean = () => true,
  ): number {
    const event = this.events.get(target);
    if (!event) throw new Error(`hub event '${target}' is not declared by any area`);
    let sent = 0;
    for (const conn of this.live.values()) {
      if (conn.handshaken && event.audience.includes(conn.principal.kind) && filter(conn.principal, conn)) {
        // A session that has ended, or that must first change its password or set up a second factor,
        // hears nothing more: the same gate as REST, without waiting for the next ping round.
        if (!this.auth.stillValid(conn.principal)) {
          conn.close('The session has ended.', false);
          continue;
        }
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

  /** Closes, with a close message, every connection whose principal matches (a session ended, an agent removed). */
  disconnect(match: (principal: Principal) => boolean, reason = 'The session has ended.'): number {
    let closed = 0;
    for (const conn of this.live.values()) {
      if (match(conn.principal)) {
        conn.close(reason, false);
        closed += 1;
      }
    }
    return closed;
  }

  shutdown(): void {
    clearInterval(this.pinger);
    for (const conn of this.live.values()) conn.socket.terminate();
    this.live.clear();
    this.pending.clear();
    this.wss.close();
  }
}
