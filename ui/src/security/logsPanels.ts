// The Tolvane tab of the activity and audit page shows the Tolvane event list, which belongs to another
// page family that this page may not import: the composition root hands it in here.
import { createContext, useContext } from 'react';
import type { ComponentType } from 'react';
import type { WorkstationRow } from '../workstations/types';

export type TolvaneEventListPanel = ComponentType<{ rows: readonly WorkstationRow[] }>;

export const TolvaneEventsContext = createContext<TolvaneEventListPanel | null>(null);

export const useTolvaneEventList = (): TolvaneEventListPanel | null => useContext(TolvaneEventsContext);
