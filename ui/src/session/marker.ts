// The had-session marker: the only trace of an administrator session on disk. Storage
// failures are ignored (a failed read counts as no marker), so a locked-down browser still
// signs in, it only loses the restore at the next start.

const MARKER_KEY = 'kendrow.hadSession';

export function hasSessionMarker(): boolean {
  try {
    return localStorage.getItem(MARKER_KEY) === '1';
  } catch {
    return false;
  }
}

export function setSessionMarker(): void {
  try {
    localStorage.setItem(MARKER_KEY, '1');
  } catch {
    /* ignored: see above */
  }
}

export function clearSessionMarker(): void {
  try {
    localStorage.removeItem(MARKER_KEY);
  } catch {
    /* ignored: see above */
  }
}
