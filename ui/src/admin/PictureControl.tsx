// A profile picture with upload and removal: the picture or initials, and the hint or the last error.
import { Camera, Trash2 } from 'lucide-react';
import { useRef, useState } from 'react';
import type { ChangeEvent, ReactElement } from 'react';
import { Avatar } from '../kit/Avatar';
import { Button } from '../kit/Button';
import { failureText } from '../kit/failure';
import { isImageFile, pictureDataUrl } from './picture';
import styles from './AccountDialog.module.css';

export interface PictureControlProps {
  name: string | null | undefined;
  url: string | null | undefined;
  /** Sends the new picture (a data URL) or null to remove it. */
  onSave: (dataUrl: string | null) => Promise<void>;
}

export function PictureControl({ name, url, onSave }: PictureControlProps): ReactElement {
  const input = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState<'upload' | 'remove' | null>(null);
  const [error, setError] = useState<string | null>(null);
  const hasPicture = Boolean(url);

  async function chosen(event: ChangeEvent<HTMLInputElement>): Promise<void> {
    const file = event.target.files?.[0];
    // Reset at once, so that the same file can be chosen again after any outcome.
    event.target.value = '';
    if (!file) return;
    setError(null);
    if (!isImageFile(file)) {
      setError('Please choose an image file.');
      return;
    }
    setBusy('upload');
    try {
      let dataUrl: string;
      try {
        dataUrl = await pictureDataUrl(file);
      } catch {
        setError('Could not process the image.');
        return;
      }
      await onSave(dataUrl);
    } catch (caught) {
      setError(failureText(caught, 'Upload failed.'));
    } finally {
      setBusy(null);
    }
  }

  async function remove(): Promise<void> {
    setError(null);
    setBusy('remove');
    try {
      await onSave(null);
    } catch (caught) {
      setError(failureText(caught, 'Failed to remove.'));
    } finally {
      setBusy(null);
    }
  }

  return (
    <div className={styles.picture}>
      <Avatar name={name} url={url} size={72} />
      <div className={styles.pictureActions}>
        <div className={styles.buttonRow}>
          <Button
            size="sm"
            icon={<Camera size={14} />}
            busy={busy === 'upload'}
            busyLabel="Uploading…"
            disabled={busy !== null}
            onClick={() => input.current?.click()}
          >
            {hasPicture ? 'Change photo' : 'Upload photo'}
          </Button>
          {hasPicture && busy === null && (
            <Button
              size="sm"
              variant="dangerSubtle"
              icon={<Trash2 size={14} />}
              onClick={() => void remove()}
            >
              Remove
            </Button>
          )}
        </div>
        {error ? (
          <p className={styles.fieldError} role="alert">
            {error}
          </p>
        ) : (
          <p className={styles.hint}>JPG or PNG — a square photo looks best.</p>
        )}
        <input
          ref={input}
          type="file"
          accept="image/*"
          hidden
          aria-label="Profile photo file"
          onChange={(event) => void chosen(event)}
        />
      </div>
    </div>
  );
}
