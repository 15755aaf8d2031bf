// The employee's picture, or the initials of the first and last word of the name.
import type { ReactElement } from 'react';
import { safePictureUrl } from '../kit/pictureUrl';
import { workspaceInitials } from './formats';
import styles from './Workspace.module.css';

export function WorkspaceAvatar({
  name,
  url,
  size,
  presence = false,
}: {
  name: string;
  url: string | null | undefined;
  size: number;
  presence?: boolean;
}): ReactElement {
  const src = safePictureUrl(url);
  const style = { width: size, height: size, fontSize: Math.round(size * 0.38) };
  return (
    <span className={styles.avatarWrap}>
      {src ? (
        <img className={styles.avatar} src={src} alt={name} style={style} />
      ) : (
        <span className={styles.avatar} style={style} role="img" aria-label={name || 'Employee'}>
          {workspaceInitials(name)}
        </span>
      )}
      {presence && <span className={styles.presence} aria-hidden="true" />}
    </span>
  );
}
