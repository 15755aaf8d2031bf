import { byteSizeText } from '../kit/formats';
import type { Notice } from '../kit/NoticeStrip';
import type { SaveAndClearResult } from './engine';

/** The page's notice after a Save & Clear. */
export function saveAndClearNotice(result: SaveAndClearResult, folder: string): Notice {
  const notSaved = result.recordingsNotSaved + result.screenshotFilesNotSaved;
  const freed = byteSizeText(result.recordingBytes + result.screenshotBytes);
  let text =
    `Saved ${result.saved.toLocaleString()} file(s) to ${folder}. Removed ${result.recordingsCleared.toLocaleString()} ` +
    `recording(s) and ${result.screenshotsCleared.toLocaleString()} screenshot(s) from the server (${freed} freed).`;
  if (notSaved > 0) text += ` ${notSaved.toLocaleString()} could not be saved yet and stay on the server.`;
  return { tone: notSaved > 0 ? 'info' : 'success', text };
}
