import { describe, expect, it } from 'vitest';
import { POLICY_TOGGLE_KEYS, type PolicyToggles } from '../monitoring/types';
import { FEATURE_GROUPS, capabilityCount, needsMaintenanceWarning, togglesDiffer } from './features';
import { machineChoiceLabel } from './MonitoringPoliciesPage';
import { globalChanged } from './usePolicyEditor';

const set = (on: readonly string[]): PolicyToggles =>
  Object.fromEntries(POLICY_TOGGLE_KEYS.map((k) => [k, on.includes(k)])) as PolicyToggles;

describe('policy switches', () => {
  it('shows all 17 switches once, in five groups', () => {
    const keys = FEATURE_GROUPS.flatMap((g) => g.features.map((f) => f.key));
    expect([...keys].sort()).toEqual([...POLICY_TOGGLE_KEYS].sort());
    expect(FEATURE_GROUPS.map((g) => g.title)).toEqual([
      'Screen monitoring',
      'Access & device control',
      'Two-way interaction',
      'Protection',
      'Intelligence',
    ]);
  });

  it.each([
    [[], 0, 0],
    [['maintenanceMode'], 0, 0],
    [['audio', 'remoteControl', 'maintenanceMode'], 2, 13],
    [POLICY_TOGGLE_KEYS, 16, 100],
  ])('with %j on, %i of 16 capabilities (%i%%)', (on, count, percent) => {
    expect(capabilityCount(set(on))).toEqual({ on: count, total: 16, percent });
  });

  it('counts maintenance mode as a change although it is not a capability', () => {
    expect(togglesDiffer(set(['maintenanceMode']), set([]))).toBe(true);
    expect(togglesDiffer(set(['audio']), set(['audio']))).toBe(false);
  });

  it.each([
    [['maintenanceMode'], false],
    [['maintenanceMode', 'antiTamper'], true],
    [['maintenanceMode', 'violationLockout'], true],
    [['antiTamper', 'violationLockout'], false],
  ])('with %j on, the maintenance warning is asked: %s', (on, asked) => {
    expect(needsMaintenanceWarning(set(on))).toBe(asked);
  });

  it.each([
    [{ id: '1', name: 'ENG-01', employeeName: '  Jane Smith ', vmCode: 'VM-01' }, 'Jane Smith — VM-01'],
    [{ id: '2', name: 'FIN-02', employeeName: '   ', vmCode: 'VM-02' }, 'FIN-02 — VM-02'],
  ])('lists %j as %s', (machine, label) => {
    expect(machineChoiceLabel(machine)).toBe(label);
  });

  it('sees a change of the global policy by its version or its update time', () => {
    const loaded = { version: 3, updatedUtc: '2026-03-01T10:00:00Z', toggles: set([]) };
    expect(globalChanged(loaded, { ...loaded })).toBe(false);
    expect(globalChanged(loaded, { ...loaded, version: 4 })).toBe(true);
    expect(globalChanged(loaded, { ...loaded, updatedUtc: '2026-03-01T10:05:00Z' })).toBe(true);
  });
});
