// The rules of an administrator's own new password, as the console lists them: at least 8 characters,
// an uppercase letter, and a number or symbol.
import { badRequest } from '../http/errors.ts';

export const ADMIN_PASSWORD_MIN = 8;
const ADMIN_PASSWORD_MAX = 256;

/** Why the password is refused, or null when it meets the rules. */
export function administratorPasswordProblem(password: string): string | null {
  if (password.length < ADMIN_PASSWORD_MIN)
    return `The password must be at least ${ADMIN_PASSWORD_MIN} characters.`;
  if (password.length > ADMIN_PASSWORD_MAX)
    return `The password must be at most ${ADMIN_PASSWORD_MAX} characters.`;
  if (!/\p{Lu}/u.test(password)) return 'The password needs at least one uppercase letter.';
  if (!/[^\p{L}\s]/u.test(password)) return 'The password needs at least one number or symbol.';
  return null;
}

export function checkAdministratorPassword(password: string): void {
  const problem = administratorPasswordProblem(password);
  if (problem) throw badRequest(problem, 'weak_password');
}
