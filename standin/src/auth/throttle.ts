/**
 * Counts failed sign-in attempts in a sliding window, per address and account and per address alone,
 * so that guessing is slowed without letting one caller lock everybody out. Each kind of attempt counts
 * apart (`scope`): asking for password-reset mails must not lock the account's sign-in.
 */
export class Throttle {
  private readonly failures = new Map<string, { at: number; account: string }[]>();

  constructor(
    private readonly limits: () => { windowSeconds: number; perAccount: number; perAddress: number },
  ) {}

  private recent(key: string, now: number): { at: number; account: string }[] {
    const windowMs = this.limits().windowSeconds * 1000;
    const list = (this.failures.get(key) ?? []).filter((f) => now - f.at < windowMs);
    if (list.length) this.failures.set(key, list);
    else this.failures.delete(key);
    return list;
  }

  /** True when the caller must wait before trying again. */
  blocked(address: string, account: string, now = Date.now(), scope = 'signin'): boolean {
    const { perAccount, perAddress } = this.limits();
    return (
      this.recent(`${scope}:a:${address}|${account}`, now).length >= perAccount ||
      this.recent(`${scope}:ip:${address}`, now).length >= perAddress
    );
  }

  fail(address: string, account: string, now = Date.now(), scope = 'signin'): void {
    for (const key of [`${scope}:a:${address}|${account}`, `${scope}:ip:${address}`]) {
      const list = this.recent(key, now);
      list.push({ at: now, account });
      this.failures.set(key, list);
    }
  }

  /**
   * A successful sign-in forgives that account's failures from this address. The combined sign-in form
   * tries the administrator sign-in first, so every employee sign-in through it leaves one failure behind.
   */
  succeed(address: string, account: string): void {
    this.failures.delete(`signin:a:${address}|${account}`);
    const list = this.failures.get(`signin:ip:${address}`);
    if (list)
      this.failures.set(
        `signin:ip:${address}`,
        list.filter((f) => f.account !== account),
      );
  }

  clear(): void {
    this.failures.clear();
  }
}

export const TOO_MANY_ATTEMPTS = 'Too many attempts. Please wait a minute and try again.';
