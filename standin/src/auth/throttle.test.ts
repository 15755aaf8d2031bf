import { describe, expect, it } from 'vitest';
import { Throttle } from './throttle.ts';

const limits = { windowSeconds: 60, perAccount: 3, perAddress: 5 };

describe('sign-in throttle', () => {
  it('blocks an account after its failures, forgets them after the window or a success', () => {
    const t = new Throttle(() => limits);
    for (let i = 0; i < 3; i++) t.fail('1.2.3.4', 'a@x', 1000 + i);
    expect(t.blocked('1.2.3.4', 'a@x', 2000)).toBe(true);
    expect(t.blocked('5.6.7.8', 'a@x', 2000)).toBe(false);
    expect(t.blocked('1.2.3.4', 'a@x', 1000 + 60_000)).toBe(false);
    t.fail('1.2.3.4', 'b@x', 3000);
    t.fail('1.2.3.4', 'b@x', 3001);
    t.succeed('1.2.3.4', 'b@x');
    t.fail('1.2.3.4', 'b@x', 3002);
    expect(t.blocked('1.2.3.4', 'b@x', 3003)).toBe(false);
  });

  it('blocks an address that guesses across many accounts, but not for failures a success forgave', () => {
    const t = new Throttle(() => limits);
    for (let i = 0; i < 10; i++) {
      // The combined form: the administrator attempt fails, then the employee sign-in succeeds.
      t.fail('1.2.3.4', `emp${i}@x`, 1000 + i);
      t.succeed('1.2.3.4', `emp${i}@x`);
    }
    expect(t.blocked('1.2.3.4', 'new@x', 2000)).toBe(false);
    for (let i = 0; i < 5; i++) t.fail('1.2.3.4', `guess${i}@x`, 3000 + i);
    expect(t.blocked('1.2.3.4', 'new@x', 4000)).toBe(true);
  });
});
