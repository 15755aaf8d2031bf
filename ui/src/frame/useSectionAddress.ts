// The current section, kept in step with the address and the history.

import { useCallback, useEffect, useState } from 'react';
import { pathForSection, sectionFromPath, type SectionId } from './sections';

export interface SectionAddress {
  section: SectionId;
  /** Sidebar choice: a new history entry when the path changes. */
  chooseSection: (id: SectionId) => void;
  /** Corrections (not allowed here): the current entry is replaced, not added to. */
  replaceSection: (id: SectionId) => void;
}

export function useSectionAddress(): SectionAddress {
  const [section, setSection] = useState<SectionId>(() => sectionFromPath(window.location.pathname));

  const chooseSection = useCallback((id: SectionId): void => {
    const path = pathForSection(id);
    if (window.location.pathname !== path) window.history.pushState(null, '', path);
    setSection(id);
  }, []);

  // Whatever set the section, the address follows without adding an entry.
  useEffect(() => {
    const path = pathForSection(section);
    if (window.location.pathname !== path) window.history.replaceState(null, '', path);
  }, [section]);

  useEffect(() => {
    const onPopState = (): void => setSection(sectionFromPath(window.location.pathname));
    window.addEventListener('popstate', onPopState);
    return () => window.removeEventListener('popstate', onPopState);
  }, []);

  return { section, chooseSection, replaceSection: setSection };
}
