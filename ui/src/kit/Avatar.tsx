// The signed-in administrator's picture, or up to two initials of their name, or "?".
import type { ReactElement } from 'react';
import { avatarPictureSource, initialsText } from './formats';
import styles from './Avatar.module.css';

export interface AvatarProps {
  name: string | null | undefined;
  url: string | null | undefined;
  size?: number;
}

export function Avatar({ name, url, size = 34 }: AvatarProps): ReactElement {
  const style = { width: size, height: size, fontSize: Math.round(size * 0.38) };
  const picture = avatarPictureSource(url);
  if (picture) return <img className={styles.avatar} src={picture} alt={name ?? ''} style={style} />;
  return (
    <span className={styles.avatar} style={style} role="img" aria-label={name ?? 'Unknown administrator'}>
      {initialsText(name)}
    </span>
  );
}
