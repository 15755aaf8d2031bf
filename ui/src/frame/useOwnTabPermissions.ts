// The signed-in administrator's tab permissions, loaded once while the frame is up.

import { useEffect, useState } from 'react';
import { loadOwnTabPermissions } from './api';
import type { TabPermission } from './sections';

/** null while unknown, and after a failed load (the role's defaults then apply). */
export function useOwnTabPermissions(): readonly TabPermission[] | null {
  const [tabs, setTabs] = useState<readonly TabPermission[] | null>(null);
  useEffect(() => {
    let active = true;
    loadOwnTabPermissions().then(
      (list) => {
        if (active) setTabs(Array.isArray(list) ? list : null);
      },
      () => {
        if (active) setTabs(null);
      },
    );
    // A late answer after sign-out is dropped.
    return () => {
      active = false;
    };
  }, []);
  return tabs;
}
