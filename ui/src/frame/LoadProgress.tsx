// "Loading 4,000 of 10,000 workstations…" while a list of more than one page comes in.
import type { ReactElement } from 'react';
import { Spinner } from '../kit/Spinner';
import { useEstateLoad } from './hooks';
import styles from './Banners.module.css';

export function loadProgressText(loaded: number, total: number): string {
  const n = (v: number): string => v.toLocaleString('en-US');
  return `Loading ${n(loaded)} of ${n(total)} workstations…`;
}

export function LoadProgress(): ReactElement | null {
  const { progress } = useEstateLoad();
  if (!progress || progress.loaded >= progress.total) return null;
  return (
    <div className={styles.progress} role="status">
      <Spinner size={14} />
      <span>{loadProgressText(progress.loaded, progress.total)}</span>
      <progress max={progress.total} value={progress.loaded} aria-hidden="true" />
    </div>
  );
}
