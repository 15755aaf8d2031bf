// The disclosure rows with their state, read once from the global policy. A failed read leaves every
// row at its default: the list must still say what each capability does.
//   const { rows, loaded } = useCapabilityDisclosure();
import { useEffect, useState } from 'react';
import { useRequestGuard } from '../kit/useRequestGuard';
import { loadGlobalPolicy } from './api';
import { DISCLOSURE_ROWS, disclosureEnabled, type DisclosureRow } from './disclosure';
import type { MonitoringPolicy } from './types';

export interface DisclosureState {
  rows: readonly (DisclosureRow & { enabled: boolean })[];
  /** Whether the global policy has been read (false while reading and after a failure). */
  loaded: boolean;
}

export function useCapabilityDisclosure(): DisclosureState {
  const [global, setGlobal] = useState<MonitoringPolicy | null>(null);
  const guard = useRequestGuard();
  useEffect(() => {
    const ticket = guard.begin();
    loadGlobalPolicy().then(
      (policy) => ticket.isCurrent() && setGlobal(policy),
      () => undefined,
    );
  }, [guard]);
  return {
    rows: DISCLOSURE_ROWS.map((row) => ({ ...row, enabled: disclosureEnabled(row, global) })),
    loaded: global !== null,
  };
}
