import { describe, expect, it } from 'vitest';
import { buildInsights, type InsightRow } from './insights';

const rows = (...statuses: string[]): InsightRow[] =>
  statuses.map((status, i) => ({ vm: `VM-${i + 1}`, status }));

const TICKETS =
  'All active stream connections are authorized via short-lived, server-issued tickets (fail-closed).';
const CONSENT =
  "Two-way audio and remote control run only with owner policy AND the employee's revocable consent; webcam, clipboard, and file transfer are absent.";

describe('buildInsights', () => {
  it.each<[string, InsightRow[], [string, string][]]>([
    [
      'no rows',
      [],
      [
        ['amber', 'No VMs are registered yet.'],
        ['green', TICKETS],
        ['green', CONSENT],
      ],
    ],
    [
      'one healthy machine',
      rows('connected'),
      [
        ['green', '1 of 1 VM is currently connected and available.'],
        ['green', TICKETS],
        ['green', CONSENT],
        ['green', 'No system alerts require administrator review.'],
      ],
    ],
    [
      'nothing connected, offline names cut after two',
      rows('offline', 'offline', 'offline'),
      [
        ['amber', '0 of 3 VMs are currently connected and available.'],
        ['amber', '3 VMs offline (VM-1, VM-2, …).'],
        ['green', TICKETS],
        ['green', CONSENT],
      ],
    ],
    [
      'every problem kind, cut to six',
      rows(
        'connected',
        'offline',
        'error',
        'agentStopped',
        'updateRequired',
        'reconnecting',
        'connecting',
        'connected',
      ),
      [
        ['green', '2 of 8 VMs are currently connected and available.'],
        ['amber', '1 VM offline (VM-2).'],
        ['red', '1 VM reporting an agent error and needs review.'],
        ['red', '1 VM has a stopped monitoring agent.'],
        ['amber', '1 VM needs an agent update.'],
        ['amber', '1 VM currently reconnecting.'],
      ],
    ],
    [
      'plurals of the problem kinds',
      rows('error', 'error', 'agentStopped', 'agentStopped'),
      [
        ['amber', '0 of 4 VMs are currently connected and available.'],
        ['red', '2 VMs reporting an agent error and need review.'],
        ['red', '2 VMs have a stopped monitoring agent.'],
        ['green', TICKETS],
        ['green', CONSENT],
      ],
    ],
    [
      'connecting names and update plural',
      rows('connecting', 'connecting', 'updateRequired', 'updateRequired', 'reconnecting', 'reconnecting'),
      [
        ['amber', '0 of 6 VMs are currently connected and available.'],
        ['amber', '2 VMs need an agent update.'],
        ['amber', '2 VMs currently reconnecting.'],
        ['amber', '2 VMs still connecting and not yet available (VM-1, VM-2).'],
        ['green', TICKETS],
        ['green', CONSENT],
      ],
    ],
  ])('%s', (_name, input, expected) => {
    expect(buildInsights(input).map((i) => [i.tone, i.text])).toEqual(expected);
  });

  it('says "1 VM still connecting" in the singular', () => {
    expect(buildInsights(rows('connected', 'connecting'))[1]?.text).toBe(
      '1 VM still connecting and not yet available (VM-2).',
    );
  });
});
