// Rule-based operational insights over the workstation rows; no history, no model.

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

/** "(A, B)" or "(A, B, …)" for the first two machine names. */
function firstTwo(rows: readonly InsightRow[]): string {
  const names = rows
    .slice(0, 2)
    .map((row) => row.vm)
    .join(', ');
  return `(${names}${rows.length > 2 ? ', …' : ''})`;
}

export function buildInsights(rows: readonly InsightRow[]): Insight[] {
  const out: Insight[] = [];
  const with_ = (status: string): InsightRow[] => rows.filter((row) => row.status === status);

  if (rows.length === 0) {
    out.push({ icon: 'warning', tone: 'amber', text: 'No VMs are registered yet.' });
  } else {
    const connected = with_('connected').length;
    const text =
      `${connected} of ${rows.length}${s(rows.length, ' VM', ' VMs')}${s(connected, ' is', ' are')}` +
      ' currently connected and available.';
    out.push(
      connected > 0 ? { icon: 'check', tone: 'green', text } : { icon: 'warning', tone: 'amber', text },
    );
  }

  const offline = with_('offline');
  if (offline.length > 0) {
    out.push({
      icon: 'warning',
      tone: 'amber',
      text: `${offline.length}${s(offline.length, ' VM', ' VMs')} offline ${firstTwo(offline)}.`,
    });
  }
  const errors = with_('error').length;
  if (errors > 0) {
    out.push({
      icon: 'error',
      tone: 'red',
      text: `${errors}${s(errors, ' VM reporting an agent error and needs review.', ' VMs reporting an agent error and need review.')}`,
    });
  }
  const stopped = with_('agentStopped').length;
  if (stopped > 0) {
    out.push({
      icon: 'error',
      tone: 'red',
      text: `${stopped}${s(stopped, ' VM has a stopped monitoring agent.', ' VMs have a stopped monitoring agent.')}`,
    });
  }
  const update = with_('updateRequired').length;
  if (update > 0) {
    out.push({
      icon: 'warning',
      tone: 'amber',
      text: `${update}${s(update, ' VM needs an agent update.', ' VMs need an agent update.')}`,
    });
  }
  const reconnecting = with_('reconnecting').length;
  if (reconnecting > 0) {
    out.push({
      icon: 'warning',
      tone: 'amber',
      text: `${reconnecting}${s(reconnecting, ' VM currently reconnecting.', ' VMs currently reconnecting.')}`,
    });
  }
  const connecting = with_('connecting');
  if (connecting.length > 0) {
    const phrase = s(
      connecting.length,
      ' VM still connecting and not yet available',
      ' VMs still connecting and not yet available',
    );
    out.push({
      icon: 'warning',
      tone: 'amber',
      text: `${connecting.length}${phrase} ${firstTwo(connecting)}.`,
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

  const troubled = new Set([
    'error',
    'agentStopped',
    'updateRequired',
    'offline',
    'connecting',
    'reconnecting',
  ]);
  if (rows.length > 0 && !rows.some((row) => troubled.has(row.status))) {
    out.push({ icon: 'check', tone: 'green', text: 'No system alerts require administrator review.' });
  }
  return out.slice(0, MAX_INSIGHTS);
}
