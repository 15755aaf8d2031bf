// The Manage drawer hosts one machine's "GitHub Guard & controls" panel, which belongs to the policies
// page family; this page may not import it, so the composition root hands it in here.
//
//   <EmployeeGuardPanelContext.Provider value={GuardPanel}>…</EmployeeGuardPanelContext.Provider>
import { createContext, useContext } from 'react';
import type { ComponentType } from 'react';

export interface EmployeeGuardPanelProps {
  vmId: string;
  /** Whether the administrator may change the machine's guard (ManageGitHubGuard). */
  canEdit: boolean;
}

export const EmployeeGuardPanelContext = createContext<ComponentType<EmployeeGuardPanelProps> | null>(null);

export const useEmployeeGuardPanel = (): ComponentType<EmployeeGuardPanelProps> | null =>
  useContext(EmployeeGuardPanelContext);
