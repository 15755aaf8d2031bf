// SHA-256 digests as the service lists them and the host reports them: 64 lower-case hexadecimal digits.

const SHA256_TEXT = /^[0-9a-f]{64}$/i;

export function isSha256(value: unknown): value is string {
  return typeof value === 'string' && SHA256_TEXT.test(value);
}

/** The digest of downloaded bytes, for an item the service listed without one. */
export async function sha256Hex(bytes: Blob): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', await bytes.arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}
