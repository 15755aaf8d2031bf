// The drawer's hosted tabs (policy, guard, software, recordings, report) belong to other page
// families, which this page may not import: the composition root hands their panels in here.
//
//   <DrawerPanelsContext.Provider value={{ policy: MachinePolicyPanel }}>…</DrawerPanelsContext.Provider>
import { createContext, useContext } from 'react';
import type { ComponentType } from 'react';
import type { HostedTab } from './drawer';

export interface DrawerPanelProps {
  vmId: string;
  /** The machine's employee, for panels that show it (recordings). */
  employee: string;
  /** Whether the signed-in administrator may change what the panel shows. */
  canEdit: boolean;
}

export type DrawerPanels = Partial<Record<HostedTab, ComponentType<DrawerPanelProps>>>;

export const DrawerPanelsContext = createContext<DrawerPanels>({});

export const useDrawerPanels = (): DrawerPanels => useContext(DrawerPanelsContext);
