// The full-size screenshot viewer: steps with its buttons or the arrow keys, across page boundaries (the
// list loads the neighbouring page); Escape, the close button or a click outside closes it.
import { useEffect, useRef } from 'react';
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { ChevronLeft, ChevronRight, Link2, Trash2, X } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import { localDateTime } from './RecordingPlayer';
import { shotTitle } from './screenshotRules';
import type { ShotImage } from './useShotImages';
import type { Screenshot } from './types';
import styles from './Player.module.css';

export interface ScreenshotViewerProps {
  shot: Screenshot | null;
  image: ShotImage | null;
  position: number;
  total: number;
  /** Whether a step is possible each way; null while a neighbouring page loads. */
  canPrevious: boolean;
  canNext: boolean;
  canDelete: boolean;
  onStep: (direction: -1 | 1) => void;
  onDelete: () => void;
  onClose: () => void;
}

export function ScreenshotViewer({
  shot,
  image,
  position,
  total,
  canPrevious,
  canNext,
  canDelete,
  onStep,
  onDelete,
  onClose,
}: ScreenshotViewerProps): ReactElement {
  const content = useRef<HTMLDivElement>(null);
  const open = shot !== null;
  // The arrow keys are heard on the document, not on the dialog: a step disables the focused button
  // (at either end, and while the neighbouring page loads), and the browser then moves focus out to the
  // page, where a listener on the dialog would hear no further key. Keys meant for anything else (the
  // delete confirmation above the viewer) are left alone.
  useEffect(() => {
    if (!open) return undefined;
    const onKey = (event: KeyboardEvent): void => {
      const target = event.target as Node | null;
      const ours = target === document.body || (target !== null && !!content.current?.contains(target));
      if (!ours || event.defaultPrevented) return;
      if (event.key === 'ArrowLeft' && canPrevious) {
        event.preventDefault();
        onStep(-1);
      } else if (event.key === 'ArrowRight' && canNext) {
        event.preventDefault();
        onStep(1);
      }
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [open, canPrevious, canNext, onStep]);

  return (
    <Dialog.Root open={shot !== null} onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className={styles.overlay} />
        {shot && (
          <Dialog.Content ref={content} className={styles.viewer} aria-describedby={undefined}>
            <Dialog.Title className="ov-visually-hidden">Screenshot viewer</Dialog.Title>
            <div className={styles.header}>
              <div>
                <div className={styles.title}>{shotTitle(shot)}</div>
                <div className={styles.meta}>
                  {localDateTime(shot.capturedUtc)}
                  {shot.windowTitle ? ` · ${shot.windowTitle}` : ''} · {position.toLocaleString()} of{' '}
                  {total.toLocaleString()}
                </div>
              </div>
              <div className={styles.actions}>
                <Button
                  size="sm"
                  icon={<ChevronLeft size={14} />}
                  title="Previous (Left arrow)"
                  disabled={!canPrevious}
                  onClick={() => onStep(-1)}
                >
                  Previous
                </Button>
                <Button size="sm" title="Next (Right arrow)" disabled={!canNext} onClick={() => onStep(1)}>
                  Next
                  <ChevronRight size={14} aria-hidden="true" />
                </Button>
                {canDelete && (
                  <Button
                    size="sm"
                    variant="dangerSubtle"
                    icon={<Trash2 size={14} />}
                    aria-label="Delete this screenshot"
                    onClick={onDelete}
                  >
                    Delete
                  </Button>
                )}
                <Dialog.Close asChild>
                  <IconButton label="Close" title="Close (Esc)" icon={<X size={18} />} size="sm" />
                </Dialog.Close>
              </div>
            </div>
            <div className={styles.stage}>
              {image?.status === 'ready' ? (
                <img className={styles.image} src={image.url} alt={shotTitle(shot)} />
              ) : image === null || image.status === 'failed' ? (
                <span className={styles.unavailable}>Unavailable</span>
              ) : (
                <Spinner size={28} label="Loading the screenshot" />
              )}
            </div>
            {shot.url && (
              <div className={styles.url}>
                <Link2 size={14} aria-hidden="true" />
                <span title={shot.url}>{shot.url}</span>
              </div>
            )}
          </Dialog.Content>
        )}
      </Dialog.Portal>
    </Dialog.Root>
  );
}
