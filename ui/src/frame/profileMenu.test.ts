import { describe, expect, it } from 'vitest';
import { profileRoleText } from './profileMenu';

describe('profile menu role text', () => {
  it.each([
    ['SuperAdministrator', 'Super Administrator'],
    ['ReadOnlyMonitor', 'Read-Only Monitor'],
    ['Auditor', 'Auditor'],
    ['constructor', 'constructor'],
    [null, '—'],
    [undefined, '—'],
  ])('%s → %s', (role, text) => {
    expect(profileRoleText(role)).toBe(text);
  });
});
