// Picture addresses that come from the service go into <img src> only when they are of a kind a
// picture may be: https, an inline PNG / JPEG / GIF / WebP image, or an in-memory blob.
//   const src = safePictureUrl(me.avatarUrl);   // null: show the initials instead

const INLINE_IMAGE = /^data:image\/(png|jpeg|gif|webp)[;,]/i;

export function safePictureUrl(address: string | null | undefined): string | null {
  if (!address) return null;
  const text = address.trim();
  if (INLINE_IMAGE.test(text)) return text;
  let parsed: URL;
  try {
    parsed = new URL(text);
  } catch {
    // Relative and malformed addresses are not pictures from the service.
    return null;
  }
  return parsed.protocol === 'https:' || parsed.protocol === 'blob:' ? text : null;
}
