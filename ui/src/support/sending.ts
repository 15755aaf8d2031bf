// Sending what the composer holds: one message, or one per file in the chosen order with the text on
// the first only. A failure stops there and leaves in the composer only what was not sent, so a retry
// sends nothing twice.

export interface Outgoing<F> {
  text: string;
  files: readonly F[];
}

export interface SendOutcome<F> {
  /** What stays in the composer. */
  left: Outgoing<F>;
  /** The failure that stopped the sending, or null when everything went. */
  error: unknown;
}

export function hasSomethingToSend<F>(out: Outgoing<F>): boolean {
  return out.text.trim() !== '' || out.files.length > 0;
}

export async function sendOutgoing<F>(
  out: Outgoing<F>,
  send: (body: string, file: F | null) => Promise<unknown>,
): Promise<SendOutcome<F>> {
  const body = out.text.trim();
  if (out.files.length === 0) {
    try {
      await send(body, null);
      return { left: { text: '', files: [] }, error: null };
    } catch (error) {
      return { left: out, error };
    }
  }
  let text = out.text;
  for (let i = 0; i < out.files.length; i += 1) {
    try {
      await send(i === 0 ? body : '', out.files[i]!);
    } catch (error) {
      return { left: { text, files: out.files.slice(i) }, error };
    }
    // The text went with the first file.
    text = '';
  }
  return { left: { text: '', files: [] }, error: null };
}
