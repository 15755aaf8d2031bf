// The e-mail address of the last sign-in made with "Remember me". Storage failures are ignored:
// a failed read gives no address, a failed write changes nothing.

const KEY = 'ov-remembered-email';

export function readRememberedEmail(): string {
  try {
    return localStorage.getItem(KEY) ?? '';
  } catch {
    return '';
  }
}

/** Stores the trimmed address, or removes it when `email` is null. */
export function rememberEmail(email: string | null): void {
  try {
    if (email === null) localStorage.removeItem(KEY);
    else localStorage.setItem(KEY, email.trim());
  } catch {
    /* see above */
  }
}
