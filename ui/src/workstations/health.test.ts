import { describe, expect, it } from 'vitest';
import { estateHealth } from './health';

const rows = (...statuses: string[]): { status: string }[] => statuses.map((status) => ({ status }));

describe('estateHealth', () => {
  it.each([
    [[], 'No VMs enrolled', 'neutral'],
    [['connected', 'error'], '1 needs attention', 'danger'],
    [['agentStopped', 'updateRequired', 'error', 'offline'], '3 need attention', 'danger'],
    [['offline', 'offline', 'connecting', 'connected'], '2 offline', 'warning'],
    [['connecting', 'reconnecting', 'connected'], '2 connecting', 'warning'],
    [['connected'], '1 VM healthy', 'ok'],
    [['connected', 'connected', 'connected', 'connected', 'connected'], '5 VMs healthy', 'ok'],
  ])('%j gives %s', (statuses, label, tone) => {
    expect(estateHealth(rows(...statuses), 'live')).toEqual({ label, tone });
  });

  it('reads "Status not updating" while live status is down, even with every row connected', () => {
    expect(estateHealth(rows('connected', 'connected'), 'down')).toEqual({
      label: 'Status not updating',
      tone: 'neutral',
    });
    expect(estateHealth([], 'down').label).toBe('Status not updating');
  });

  it('keeps judging the rows while reconnecting', () => {
    expect(estateHealth(rows('offline'), 'reconnecting').label).toBe('1 offline');
  });
});
