import { describe, expect, it } from 'vitest';
import {
  TAILSCALE_RANGE_MESSAGE,
  initialRegistrationForm,
  registrationRequest,
  tailscaleAddressError,
  validateEmployeeStep,
  validateVmStep,
} from './registration';

describe('tailscaleAddressError', () => {
  it.each([
    ['100.64.0.1', null],
    ['100.127.255.255', null],
    ['  100.100.1.1  ', null],
    ['100.64.1.', null], // the empty last part counts as 0
    ['100. 64 .0.1', null], // blanks around a part are ignored
    ['100.63.255.255', TAILSCALE_RANGE_MESSAGE],
    ['100.128.0.0', TAILSCALE_RANGE_MESSAGE],
    ['10.64.0.1', TAILSCALE_RANGE_MESSAGE],
    ['100.64.0', TAILSCALE_RANGE_MESSAGE],
    ['100.64.0.1.5', TAILSCALE_RANGE_MESSAGE],
    ['100.64.0.256', TAILSCALE_RANGE_MESSAGE],
    ['100.64.0.-1', TAILSCALE_RANGE_MESSAGE],
    ['100.64.a.1', TAILSCALE_RANGE_MESSAGE],
    ['', 'Tailscale IP is required'],
    ['   ', 'Tailscale IP is required'],
  ])('%j gives %j', (address, expected) => {
    expect(tailscaleAddressError(address)).toBe(expected);
  });
});

describe('step checks', () => {
  const base = {
    ...initialRegistrationForm('Engineering'),
    fullName: 'Jane Smith',
    email: 'jane@corp.example',
  };

  it.each([
    [{}, {}],
    [{ fullName: '   ' }, { fullName: 'Employee name is required' }],
    [{ email: ' ' }, { email: 'Valid email is required' }],
    [{ email: 'jane.corp.example' }, { email: 'Valid email is required' }],
    [
      { fullName: '', email: '' },
      { fullName: 'Employee name is required', email: 'Valid email is required' },
    ],
  ])('employee step with %j', (change, expected) => {
    expect(validateEmployeeStep({ ...base, ...change })).toEqual(expected);
  });

  it.each([
    [{ vmName: 'ENG-01', ip: '100.64.0.9' }, {}],
    [{ vmName: ' ', ip: '100.64.0.9' }, { vmName: 'VM name is required' }],
    [{ vmName: 'ENG-01', ip: '' }, { ip: 'Tailscale IP is required' }],
    [
      { vmName: '', ip: '8.8.8.8' },
      { vmName: 'VM name is required', ip: TAILSCALE_RANGE_MESSAGE },
    ],
  ])('VM step with %j', (change, expected) => {
    expect(validateVmStep({ ...base, ...change })).toEqual(expected);
  });
});

it('starts with the first choices and sends values as typed, without the e-mail', () => {
  const form = initialRegistrationForm('Engineering');
  expect(form).toMatchObject({
    department: 'Engineering',
    operatingSystem: 'Windows 11 Pro',
    agentVersion: '2.4.1',
  });
  const body = registrationRequest({
    ...form,
    fullName: ' Jane ',
    email: 'j@x',
    vmName: 'ENG-1 ',
    ip: ' 100.64.0.1',
  });
  expect(body).toEqual({
    name: 'ENG-1 ',
    employeeName: ' Jane ',
    department: 'Engineering',
    operatingSystem: 'Windows 11 Pro',
    tailscaleAddress: ' 100.64.0.1',
    agentVersion: '2.4.1',
    displays: [],
  });
});
