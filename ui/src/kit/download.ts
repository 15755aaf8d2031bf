// Saving a blob as a file through a temporary download link. In the desktop host the web view
// hands the download to the host, which asks where to save it.

/** How long the temporary address outlives the click, so slow downloads still find it. */
export const DOWNLOAD_URL_LIFETIME_MS = 15_000;

export function saveBlob(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  link.style.display = 'none';
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
  }
}
