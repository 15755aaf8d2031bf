// Reads the hub's records out of WebSocket frames. A record may span frames; each frame is scanned once,
// for its own bytes only, and the unfinished record keeps a running size, so a client that drips a
// message in many tiny frames costs no more than one that sends it whole.
import { RS } from './protocol.ts';

export class RecordReader {
  private chunks: string[] = [];
  private bytes = 0;

  constructor(
    private readonly maxBytes: number,
    /** Frames one unfinished record may take before the client counts as abusive. */
    private readonly maxFrames: number,
  ) {}

  /** The records this frame completes, or null when the record grows past a cap. */
  push(text: string): string[] | null {
    const records: string[] = [];
    let start = 0;
    let end = text.indexOf(RS);
    while (end >= 0) {
      const piece = text.slice(start, end);
      const size = this.bytes + Buffer.byteLength(piece);
      if (size > this.maxBytes) return null;
      const record = this.chunks.length > 0 ? this.chunks.join('') + piece : piece;
      this.chunks = [];
      this.bytes = 0;
      if (record.length > 0) records.push(record);
      start = end + 1;
      end = text.indexOf(RS, start);
    }
    if (start < text.length) {
      const tail = start === 0 ? text : text.slice(start);
      this.chunks.push(tail);
      this.bytes += Buffer.byteLength(tail);
      if (this.bytes > this.maxBytes || this.chunks.length > this.maxFrames) return null;
    }
    return records;
  }
}
