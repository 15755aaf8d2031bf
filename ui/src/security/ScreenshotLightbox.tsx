// The light box of a task screenshot; the owner holds (and releases) the image address.
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { IconButton } from '../kit/Button';
import styles from './ScreenshotLightbox.module.css';

export interface ScreenshotLightboxProps {
  shot: { url: string; title: string } | null;
  onClose: () => void;
}

export function ScreenshotLightbox({ shot, onClose }: ScreenshotLightboxProps): ReactElement {
  return (
    <Dialog.Root open={shot !== null} onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className={styles.scrim} />
        <Dialog.Content className={styles.box} aria-describedby={undefined}>
          <div className={styles.header}>
            <Dialog.Title className={styles.title}>{shot?.title}</Dialog.Title>
            <IconButton label="Close" icon={<X size={18} />} size="sm" onClick={onClose} />
          </div>
          {shot && <img src={shot.url} alt="Task screenshot" className={styles.image} />}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
