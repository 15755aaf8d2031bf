import { randomUUID } from 'node:crypto';

export interface MailMessage {
  id: string;
  to: string;
  subject: string;
  body: string;
  /** The one link the message carries (a reset link), for tests that follow it. */
  link: string | null;
  sentUtc: string;
}

/**
 * Mail the service would send. It is kept in memory, outside the service's database, as an external
 * mail system would hold it; the control API reads it.
 */
export class Outbox {
  private messages: MailMessage[] = [];

  send(to: string, subject: string, body: string, link: string | null = null): MailMessage {
    const m: MailMessage = { id: randomUUID(), to, subject, body, link, sentUtc: new Date().toISOString() };
    this.messages.push(m);
    if (this.messages.length > 500) this.messages.shift();
    return m;
  }

  /** Newest first. */
  list(to?: string): MailMessage[] {
    const all = [...this.messages].reverse();
    return to ? all.filter((m) => m.to.toLowerCase() === to.toLowerCase()) : all;
  }

  clear(): void {
    this.messages = [];
  }
}
