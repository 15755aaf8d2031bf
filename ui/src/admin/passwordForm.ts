// The own password change form: what stops it from being sent, and where a refusal is shown.

export interface PasswordFormValues {
  current: string;
  next: string;
  confirm: string;
}

export type PasswordField = keyof PasswordFormValues;
export type PasswordFormErrors = Partial<Record<PasswordField, string>>;

export const MIN_PASSWORD_LENGTH = 8;

export const PASSWORD_REQUIREMENTS: readonly string[] = [
  'At least 8 characters',
  'One uppercase letter',
  'One number or symbol',
];

/** Every error at once; an empty object means the change may be sent. */
export function passwordFormErrors(values: PasswordFormValues): PasswordFormErrors {
  const errors: PasswordFormErrors = {};
  if (values.current === '') errors.current = 'Required';
  if (values.next.length < MIN_PASSWORD_LENGTH) errors.next = 'Min 8 characters';
  if (values.confirm !== values.next) errors.confirm = "Passwords don't match";
  return errors;
}

/** A refusal that speaks of the current password belongs under that field; anything else under the form. */
export function placeChangeFailure(message: string): { current?: string; form?: string } {
  return /current password/i.test(message) ? { current: message } : { form: message };
}
