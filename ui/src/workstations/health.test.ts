import { describe, expect, it } from 'vitest';
import { estateHealth } from './health';

const rows = (...statuses: string[]): { status: string }[] => statuses.map((status) => ({ status }));

describe('estateHealth', () => {
  it.each([
    [[], 'No VMs enrolled', 'neutral', 0],
    [['connected', 'error'], '1 needs attention', 'danger', 1],
    [['agentStopped', 'updateRequired', 'error', 'offline'], '3 need attention', 'danger', 3],
    [['offline', 'offline', 'connecting', 'connected'], '2 offline', 'warning', 2],
    [['connecting', 'reconnecting', 'connected'], '2 connecting', 'warning', 2],
    [['connected'], '1 VM healthy', 'ok', 1],
    [['connected', 'connected', 'connected', 'connected', 'connected'], '5 VMs healthy', 'ok', 5],
  ])('%j gives %s', (statuses, label, tone, count) => {
    expect(estateHealth(rows(...statuses), 'live')).toEqual({ label, tone, count });
  });

  it('reads "Status not updating" while live status is down, even with every row connected', () => {
    expect(estateHealth(rows('connected', 'connected'), 'down')).toEqual({
      label: 'Status not updating',
      tone: 'neutral',
      count: null,
    });
    expect(estateHealth([], 'down').label).toBe('Status not updating');
  });

  it('keeps judging the rows while reconnecting', () => {
    expect(estateHealth(rows('offline'), 'reconnecting').label).toBe('1 offline');
  });
});
