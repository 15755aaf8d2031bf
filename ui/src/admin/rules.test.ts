// The account dialog's pure rules: password form, picture crop, and how the own record is worded.
import { describe, expect, it } from 'vitest';
import { passwordFormErrors, placeChangeFailure } from './passwordForm';
import { centredSquare } from './picture';
import { browserText, lastLoginText, recoveryCountText, statusWord } from './profileTexts';

const CHROME =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/102.0.5005.61 Safari/537.36';

describe('password form', () => {
  it.each([
    [
      'all wrong at once',
      { current: '', next: 'Abc1', confirm: 'x' },
      { current: 'Required', next: 'Min 8 characters', confirm: "Passwords don't match" },
    ],
    [
      'seven characters',
      { current: 'old', next: 'Abcdef1', confirm: 'Abcdef1' },
      { next: 'Min 8 characters' },
    ],
    ['eight characters', { current: 'old', next: 'Abcdefg1', confirm: 'Abcdefg1' }, {}],
    [
      'confirmation differs by case',
      { current: 'old', next: 'Abcdefg1', confirm: 'abcdefg1' },
      { confirm: "Passwords don't match" },
    ],
    [
      'a blank current password is still a password',
      { current: ' ', next: 'Abcdefg1', confirm: 'Abcdefg1' },
      {},
    ],
  ])('%s', (_name, values, errors) => {
    expect(passwordFormErrors(values)).toEqual(errors);
  });

  it.each([
    ['The current password is incorrect.', { current: 'The current password is incorrect.' }],
    ['Current Password was wrong', { current: 'Current Password was wrong' }],
    [
      'The password needs at least one uppercase letter.',
      { form: 'The password needs at least one uppercase letter.' },
    ],
  ])('places "%s"', (message, place) => {
    expect(placeChangeFailure(message)).toEqual(place);
  });
});

describe('picture crop', () => {
  it.each([
    [400, 300, { x: 50, y: 0, size: 300 }],
    [300, 400, { x: 0, y: 50, size: 300 }],
    [256, 256, { x: 0, y: 0, size: 256 }],
    [301, 300, { x: 0, y: 0, size: 300 }],
  ])('%i × %i → %o', (width, height, crop) => {
    expect(centredSquare(width, height)).toEqual(crop);
  });
});

describe('own record texts', () => {
  it.each([
    ['Edge on Chrome', `${CHROME} Edg/120.0.2210.91`, 'Edge 120'],
    ['Opera on Chrome', `${CHROME} OPR/106.0.0.0`, 'Opera 106'],
    ['Firefox', 'Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0', 'Firefox 121'],
    ['Chrome', CHROME, 'Chrome 102'],
    [
      'Safari',
      'Mozilla/5.0 (Macintosh) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.1 Safari/605.1.15',
      'Safari 17',
    ],
    ['nothing known', 'curl/8.0', 'Unknown'],
    ['empty', '', 'Unknown'],
  ])('browser: %s', (_name, agent, text) => {
    expect(browserText(agent)).toBe(text);
  });

  it('words statuses, logins and recovery counts', () => {
    expect([statusWord('Active'), statusWord('Locked'), statusWord('Suspended'), statusWord(null)]).toEqual([
      'active',
      'locked',
      'Suspended',
      'Not available',
    ]);
    expect([lastLoginText(null), lastLoginText(undefined), lastLoginText('garbage')]).toEqual([
      'Never',
      'Not available',
      'Not available',
    ]);
    expect([recoveryCountText(0), recoveryCountText(1), recoveryCountText(2)]).toEqual([
      '0 recovery codes left',
      '1 recovery code left',
      '2 recovery codes left',
    ]);
  });
});
