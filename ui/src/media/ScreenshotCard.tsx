// One screenshot in the grid: thumbnail with its category, caption and time; opens the viewer once its
// image has loaded. Its props stay the same from one draw of the list to the next (the callbacks take the
// screenshot), so a card is drawn again only when its own selection or image changes.
import { memo } from 'react';
import type { ReactElement } from 'react';
import { Trash2 } from 'lucide-react';
import { IconButton } from '../kit/Button';
import { SelectionCheckbox } from '../kit/SelectionCheckbox';
import { Spinner } from '../kit/Spinner';
import { localDateTime } from './RecordingPlayer';
import { categoryColour, shotTitle } from './screenshotRules';
import { useShotImage, type ShotImages } from './useShotImages';
import type { Screenshot } from './types';
import styles from './Screenshots.module.css';

export interface ScreenshotCardProps {
  shot: Screenshot;
  images: ShotImages;
  canDelete: boolean;
  selected: boolean;
  onSelect: (shot: Screenshot, on: boolean) => void;
  onOpen: (shot: Screenshot) => void;
  onDelete: (shot: Screenshot) => void;
}

export const ScreenshotCard = memo(function ScreenshotCard({
  shot,
  images,
  canDelete,
  selected,
  onSelect,
  onOpen,
  onDelete,
}: ScreenshotCardProps): ReactElement {
  const image = useShotImage(images, shot.screenshotRef);
  const when = localDateTime(shot.capturedUtc);
  const ready = image?.status === 'ready';
  return (
    <li className={[styles.card, selected ? styles.cardSelected : ''].filter(Boolean).join(' ')}>
      <button
        type="button"
        className={styles.thumb}
        disabled={!ready}
        aria-label={`Open screenshot from ${when}`}
        onClick={() => onOpen(shot)}
      >
        {ready ? (
          <img src={image.url} alt="" decoding="async" className={styles.thumbImage} />
        ) : image === null || image.status === 'failed' ? (
          <span className={styles.unavailable}>Unavailable</span>
        ) : (
          <Spinner size={20} />
        )}
      </button>
      <span className={[styles.category, styles[categoryColour(shot.category)]].join(' ')}>
        {shot.category}
      </span>
      {canDelete && (
        <SelectionCheckbox
          className={styles.cardCheck}
          label={`Select screenshot from ${localTime(shot.capturedUtc)}`}
          checked={selected}
          onCheckedChange={(on) => onSelect(shot, on)}
        />
      )}
      <div className={styles.caption}>
        <div className={styles.captionText}>
          <span className={styles.captionTitle}>{shotTitle(shot)}</span>
          <span className={styles.captionTime}>{when}</span>
        </div>
        {canDelete && (
          <IconButton
            label={`Delete screenshot from ${when}`}
            title="Delete screenshot"
            icon={<Trash2 size={14} />}
            size="sm"
            onClick={() => onDelete(shot)}
          />
        )}
      </div>
    </li>
  );
});

function localTime(utc: string): string {
  return new Date(utc).toLocaleTimeString();
}
