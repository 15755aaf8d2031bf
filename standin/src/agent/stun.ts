// A STUN binding responder on the loop-back address, so viewing tickets can name an ICE server that
// lives on this machine instead of a public one.

import { createSocket, type Socket } from 'node:dgram';

const MAGIC_COOKIE = 0x2112a442;
const BINDING_REQUEST = 0x0001;
const BINDING_SUCCESS = 0x0101;
const XOR_MAPPED_ADDRESS = 0x0020;

/** The success answer to a binding request, or null when the packet is not one. */
export function stunBindingResponse(request: Buffer, address: string, port: number): Buffer | null {
  if (request.length < 20) return null;
  if (request.readUInt16BE(0) !== BINDING_REQUEST || request.readUInt32BE(4) !== MAGIC_COOKIE) return null;
  const parts = address.split('.').map(Number);
  if (parts.length !== 4 || parts.some((p) => !Number.isInteger(p) || p < 0 || p > 255)) return null;
  const out = Buffer.alloc(32);
  out.writeUInt16BE(BINDING_SUCCESS, 0);
  out.writeUInt16BE(12, 2);
  out.writeUInt32BE(MAGIC_COOKIE, 4);
  request.copy(out, 8, 8, 20); // transaction id
  out.writeUInt16BE(XOR_MAPPED_ADDRESS, 20);
  out.writeUInt16BE(8, 22);
  out.writeUInt8(0, 24);
  out.writeUInt8(0x01, 25); // IPv4
  out.writeUInt16BE(port ^ (MAGIC_COOKIE >>> 16), 26);
  const ip = ((parts[0]! << 24) | (parts[1]! << 16) | (parts[2]! << 8) | parts[3]!) >>> 0;
  out.writeUInt32BE((ip ^ MAGIC_COOKIE) >>> 0, 28);
  return out;
}

export class LoopbackStun {
  private socket: Socket | null = null;
  private port = 0;

  /** Starts once; answers the `stun:` URL. */
  async url(): Promise<string> {
    if (!this.socket) {
      const socket = createSocket('udp4');
      socket.on('message', (msg, peer) => {
        const answer = stunBindingResponse(msg, peer.address, peer.port);
        if (answer) socket.send(answer, peer.port, peer.address);
      });
      await new Promise<void>((ok, fail) => {
        socket.once('error', fail);
        socket.bind(0, '127.0.0.1', () => ok());
      });
      socket.unref();
      this.socket = socket;
      this.port = socket.address().port;
    }
    return `stun:127.0.0.1:${this.port}`;
  }

  close(): void {
    this.socket?.close();
    this.socket = null;
  }
}
