// The animated background behind the sign-in screens and the console: soft light fields that drift,
// and lean towards the pointer where there is a fine pointer and motion is welcome.
// Purely decorative and cheap: a few blurred gradients moved by CSS transforms.
import { useEffect, useRef } from 'react';
import type { ReactElement } from 'react';
import { useIdleStart } from './useIdleStart';
import styles from './BackgroundScene.module.css';

export interface BackgroundSceneProps {
  /** Longest wait for an idle moment, and the delay used where idle callbacks do not exist. */
  idleTimeoutMs?: number;
  fallbackMs?: number;
  variant?: 'signin' | 'console';
}

function followsPointer(): boolean {
  if (typeof window.matchMedia !== 'function') return false;
  return (
    window.matchMedia('(pointer: fine)').matches &&
    !window.matchMedia('(prefers-reduced-motion: reduce)').matches
  );
}

export function BackgroundScene({
  idleTimeoutMs = 600,
  fallbackMs = 200,
  variant = 'signin',
}: BackgroundSceneProps): ReactElement {
  const started = useIdleStart(idleTimeoutMs, fallbackMs);
  const ref = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const node = ref.current;
    if (!started || !node || !followsPointer()) return;
    let frame = 0;
    const onMove = (event: PointerEvent): void => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        node.style.setProperty('--px', String(event.clientX / window.innerWidth - 0.5));
        node.style.setProperty('--py', String(event.clientY / window.innerHeight - 0.5));
      });
    };
    window.addEventListener('pointermove', onMove, { passive: true });
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('pointermove', onMove);
    };
  }, [started]);

  return (
    <div ref={ref} className={`${styles.scene} ${styles[variant]}`} aria-hidden="true">
      {started && (
        <>
          <span className={`${styles.orb} ${styles.one}`} />
          <span className={`${styles.orb} ${styles.two}`} />
          <span className={`${styles.orb} ${styles.three}`} />
          <span className={styles.grid} />
        </>
      )}
    </div>
  );
}
