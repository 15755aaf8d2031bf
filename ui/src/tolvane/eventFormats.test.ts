import { describe, expect, it } from 'vitest';
import { incidentName, kindLabel, retentionOptions, whoText } from './eventFormats';

describe('event formats', () => {
  it.each([
    ['DnsHighRiskServiceBlocked', 'High Risk Service Blocked'],
    ['DLPSensitiveUpload', 'DLP Sensitive Upload'],
    ['GitHubUnapprovedOrganization', 'Git Hub Unapproved Organization'],
    ['TamperAttempt', 'Tamper Attempt'],
  ])('incident type %s reads %j', (type, shown) => {
    expect(incidentName(type)).toBe(shown);
  });

  it('offers a current retention that is not a preset, in order and once', () => {
    expect(retentionOptions([7, 30, 90], 45)).toEqual([7, 30, 45, 90]);
    expect(retentionOptions([7, 30, 90], 30)).toEqual([7, 30, 90]);
  });

  it('labels kinds, keeping an unknown one raw, and names who', () => {
    expect(kindLabel('Identity')).toBe('Sign-in');
    expect(kindLabel('Printer')).toBe('Printer');
    expect(whoText(null, '0123456789abcdef', undefined)).toBe('— — 01234567');
    expect(whoText('Jane', 'x', 'WS-1')).toBe('Jane — WS-1');
  });
});
