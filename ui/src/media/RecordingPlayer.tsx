// The modal player: plays a recording from its in-memory address with the browser's own controls.
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { IconButton } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import { byteSizeText } from '../kit/formats';
import { lengthText } from './paging';
import type { Recording } from './types';
import styles from './Player.module.css';

export interface RecordingPlayerProps {
  recording: Recording | null;
  /** The video's address; null while it downloads. */
  url: string | null;
  onClose: () => void;
}

export function localDateTime(utc: string): string {
  return new Date(utc).toLocaleString();
}

export function RecordingPlayer({ recording, url, onClose }: RecordingPlayerProps): ReactElement {
  return (
    <Dialog.Root open={recording !== null} onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className={styles.overlay} />
        {recording && (
          <Dialog.Content className={styles.player} aria-describedby={undefined}>
            <Dialog.Title className="ov-visually-hidden">
              Recording from {localDateTime(recording.startedUtc)}
            </Dialog.Title>
            <div className={styles.header}>
              <div>
                <div className={styles.title}>{localDateTime(recording.startedUtc)}</div>
                <div className={styles.meta}>
                  {lengthText(recording.durationSeconds)} · {byteSizeText(recording.sizeBytes)}
                  {recording.kind === 'OnDemand' ? ' · On-demand' : ''}
                </div>
              </div>
              <Dialog.Close asChild>
                <IconButton label="Close player" icon={<X size={18} />} size="sm" />
              </Dialog.Close>
            </div>
            <div className={styles.stage}>
              {url ? (
                // The recordings carry no captions: they are silent screen captures.
                <video className={styles.video} src={url} controls autoPlay playsInline />
              ) : (
                <Spinner size={28} label="Loading the recording" />
              )}
            </div>
          </Dialog.Content>
        )}
      </Dialog.Portal>
    </Dialog.Root>
  );
}
