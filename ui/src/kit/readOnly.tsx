// Read-only regions: where the administrator may look but not change, the data stays on screen and
// every edit control is disabled, so nobody edits only to be refused on save. The frame marks the
// region once per page; the controls that change something ask it.
//   <ReadOnlyRegion readOnly>…</ReadOnlyRegion>            (shows the note, then the content)
//   <Button edits onClick={save}>Save</Button>             (disabled inside a read-only region)
//   const readOnly = useReadOnly();                         (any other control: disabled={readOnly || …})
import { createContext, useContext } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { Eye } from 'lucide-react';
import styles from './readOnly.module.css';

const ReadOnlyContext = createContext(false);

/** True inside a read-only region. */
export const useReadOnly = (): boolean => useContext(ReadOnlyContext);

export function ReadOnlyNote(): ReactElement {
  return (
    <p role="note" className={styles.note}>
      <Eye size={14} aria-hidden="true" />
      Read-only access
    </p>
  );
}

export interface ReadOnlyRegionProps {
  readOnly: boolean;
  children: ReactNode;
}

export function ReadOnlyRegion({ readOnly, children }: ReadOnlyRegionProps): ReactElement {
  return (
    <ReadOnlyContext.Provider value={readOnly}>
      {readOnly && <ReadOnlyNote />}
      {children}
    </ReadOnlyContext.Provider>
  );
}
