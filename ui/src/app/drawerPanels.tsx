// Which page family's panel fills each hosted tab of the workstation drawer (a tab left out shows
// "Not available yet" until its panel is registered here), and the guard panel of the employee page.
import type { ReactElement } from 'react';
import type { ComponentType } from 'react';
import type { EmployeeGuardPanelProps } from '../employees/guardPanelSlot';
import type { DrawerPanelProps, DrawerPanels } from '../vms/drawerPanels';
import { MachinePolicyPanel } from '../policies/MachinePolicyPanel';
import { RecordingsList } from '../media/RecordingsList';
import { GuardPanel } from '../policies/filter/GuardPanel';
import { ReportTab } from '../vms/ReportTab';
import { SoftwareTab } from '../vms/SoftwareTab';

function MachineRecordings({ vmId, employee }: DrawerPanelProps): ReactElement {
  return <RecordingsList vmId={vmId} employee={employee} />;
}

export const DRAWER_PANELS: DrawerPanels = {
  policy: MachinePolicyPanel,
  guard: GuardPanel,
  software: SoftwareTab,
  report: ReportTab,
  recordings: MachineRecordings,
};

export const EMPLOYEE_GUARD_PANEL: ComponentType<EmployeeGuardPanelProps> = GuardPanel;
