// The text a control shows for a failed action: the failure's own message, or the caller's fallback
// when it carries none. Host commands reject with a plain text, so a non-empty string counts as a message.
//   setError(failureText(caught, 'The change did not save.'));

export function failureText(failure: unknown, fallback: string): string {
  if (typeof failure === 'string') return failure.trim() !== '' ? failure : fallback;
  if (failure instanceof Error) return failure.message.trim() !== '' ? failure.message : fallback;
  if (failure !== null && typeof failure === 'object') {
    const message = (failure as { message?: unknown }).message;
    if (typeof message === 'string' && message.trim() !== '') return message;
  }
  return fallback;
}
