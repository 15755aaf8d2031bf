// Rule-based operational insights over the workstation rows; no history, no model.
import { estateTally, firstRows, statusCount } from './tally';

export type InsightTone = 'green' | 'amber' | 'red';
export type InsightIcon = 'check' | 'warning' | 'error' | 'shield' | 'lock';

export interface Insight {
  icon: InsightIcon;
  tone: InsightTone;
  text: string;
}

export interface InsightRow {
  vm: string;
  status: string;
}

const MAX_INSIGHTS = 6;

function s(n: number, one: string, many: string): string {
  return n === 1 ? one : many;
}

/** "(A, B)" or "(A, B, …)" for the first two machine names of `count` rows with `status`. */
function firstTwo(rows: readonly InsightRow[], status: string, count: number): string {
  const names = firstRows(rows, (row) => row.status === status, 2)
    .map((row) => row.vm)
    .join(', ');
  return `(${names}${count > 2 ? ', …' : ''})`;
}

export function buildInsights(rows: readonly InsightRow[]): Insight[] {
  const out: Insight[] = [];
  const tally = estateTally(rows);
  const with_ = (status: string): number => statusCount(tally, status);

  if (rows.length === 0) {
    out.push({ icon: 'warning', tone: 'amber', text: 'No VMs are registered yet.' });
  } else {
    const connected = with_('connected');
    const text =
      `${connected} of ${rows.length}${s(rows.length, ' VM', ' VMs')}${s(connected, ' is', ' are')}` +
      ' currently connected and available.';
    out.push(
      connected > 0 ? { icon: 'check', tone: 'green', text } : { icon: 'warning', tone: 'amber', text },
    );
  }

  const offline = with_('offline');
  if (offline > 0) {
    out.push({
      icon: 'warning',
      tone: 'amber',
      text: `${offline}${s(offline, ' VM', ' VMs')} offline ${firstTwo(rows, 'offline', offline)}.`,
    });
  }
  const errors = with_('error');
  if (errors > 0) {
    out.push({
      icon: 'error',
      tone: 'red',
      text: `${errors}${s(errors, ' VM reporting an agent error and needs review.', ' VMs reporting an agent error and need review.')}`,
    });
  }
  const stopped = with_('agentStopped');
  if (stopped > 0) {
    out.push({
      icon: 'error',
      tone: 'red',
      text: `${stopped}${s(stopped, ' VM has a stopped monitoring agent.', ' VMs have a stopped monitoring agent.')}`,
    });
  }
  const update = with_('updateRequired');
  if (update > 0) {
    out.push({
      icon: 'warning',
      tone: 'amber',
      text: `${update}${s(update, ' VM needs an agent update.', ' VMs need an agent update.')}`,
    });
  }
  const reconnecting = with_('reconnecting');
  if (reconnecting > 0) {
    out.push({
      icon: 'warning',
      tone: 'amber',
      text: `${reconnecting}${s(reconnecting, ' VM currently reconnecting.', ' VMs currently reconnecting.')}`,
    });
  }
  const connecting = with_('connecting');
  if (connecting > 0) {
    const phrase = s(
      connecting,
      ' VM still connecting and not yet available',
      ' VMs still connecting and not yet available',
    );
    out.push({
      icon: 'warning',
      tone: 'amber',
      text: `${connecting}${phrase} ${firstTwo(rows, 'connecting', connecting)}.`,
    });
  }

  out.push({
    icon: 'shield',
    tone: 'green',
    text: 'All active stream connections are authorized via short-lived, server-issued tickets (fail-closed).',
  });
  out.push({
    icon: 'lock',
    tone: 'green',
    text: "Two-way audio and remote control run only with owner policy AND the employee's revocable consent; webcam, clipboard, and file transfer are absent.",
  });

  const troubled = statusCount(
    tally,
    'error',
    'agentStopped',
    'updateRequired',
    'offline',
    'connecting',
    'reconnecting',
  );
  if (rows.length > 0 && troubled === 0) {
    out.push({ icon: 'check', tone: 'green', text: 'No system alerts require administrator review.' });
  }
  return out.slice(0, MAX_INSIGHTS);
}
