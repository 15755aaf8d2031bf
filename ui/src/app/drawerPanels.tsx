// Which page family's panel fills each hosted tab of the workstation drawer. A tab left out shows
// "Not available yet" until its panel is registered here.
import type { ReactElement } from 'react';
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
