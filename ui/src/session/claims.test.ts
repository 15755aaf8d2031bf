import { describe, expect, it } from 'vitest';
import { roleFromToken, roleLabel, subjectFromToken } from './claims';
import { makeToken } from '../test/serviceServer';

const LONG_ROLE = 'http://schemas.microsoft.com/ws/2008/06/identity/claims/role';
const LONG_ID = 'http://schemas.xmlsoap.org/ws/2005/05/identity/claims/nameidentifier';

describe('claims from the access token', () => {
  it.each([
    ['short role', { role: 'Administrator' }, 'Administrator'],
    ['long-form role', { [LONG_ROLE]: 'ReadOnlyMonitor' }, 'ReadOnlyMonitor'],
    ['array of roles: first', { role: ['SuperAdministrator', 'Administrator'] }, 'SuperAdministrator'],
    ['non-text role', { role: 3 }, null],
    ['no role', { sub: 'x' }, null],
  ])('role: %s', (_label, payload, expected) => {
    expect(roleFromToken(makeToken(payload))).toBe(expected);
  });

  it.each([
    ['sub first', { sub: 's1', nameid: 'n1' }, 's1'],
    ['nameid', { nameid: 'n1' }, 'n1'],
    ['long-form name identifier', { [LONG_ID]: 'l1' }, 'l1'],
    ['non-text subject', { sub: 12 }, null],
  ])('subject: %s', (_label, payload, expected) => {
    expect(subjectFromToken(makeToken(payload))).toBe(expected);
  });

  it('reads base64url payloads with UTF-8 text and no padding', () => {
    const token = makeToken({ role: 'Administrator', sub: 'Zoë?>>' });
    expect(token.split('.')[1]).not.toMatch(/[=+/]/);
    expect(subjectFromToken(token)).toBe('Zoë?>>');
  });

  it.each([
    ['no token', null],
    ['two segments', 'aaa.bbb'],
    ['four segments', `${makeToken({ role: 'Administrator' })}.extra`],
    ['payload not JSON', `x.${btoa('not json')}.y`],
    ['payload not base64', 'x.!!!.y'],
    ['payload a JSON array', `x.${btoa('["Administrator"]')}.y`],
  ])('yields no claims for %s', (_label, token) => {
    expect(roleFromToken(token)).toBeNull();
    expect(subjectFromToken(token)).toBeNull();
  });
});

it('labels roles', () => {
  expect(roleLabel('ReadOnlyMonitor')).toBe('Read-Only Monitor');
  expect(roleLabel('SuperAdministrator')).toBe('Super Administrator');
});
