// "Save & Clear" for one machine: saves everything of it into the folder, then removes from the server
// only what was saved. For the per-employee recordings list and the screenshots page.
//   <SaveAndClearButton vmId={vm.id} employeeName={vm.employee} onNotice={setNotice} onDone={reload} />
import { useState } from 'react';
import type { ReactElement } from 'react';
import { HardDriveDownload } from 'lucide-react';
import { Button } from '../kit/Button';
import { DestructiveActionDialog } from '../kit/DestructiveActionDialog';
import type { Notice } from '../kit/NoticeStrip';
import { isDesktop } from '../host/bridge';
import { archiveSync, type ArchiveSync } from './engine';
import { saveAndClearNotice } from './saveAndClearText';
import { useArchiveSyncState } from './useArchiveSync';

export interface SaveAndClearButtonProps {
  vmId: string;
  employeeName: string;
  onNotice: (notice: Notice) => void;
  /** After a successful Save & Clear (the page reloads its list). */
  onDone?: () => void;
  engine?: ArchiveSync;
  desktop?: boolean;
}

export function SaveAndClearButton({
  vmId,
  employeeName,
  onNotice,
  onDone,
  engine = archiveSync,
  desktop = isDesktop(),
}: SaveAndClearButtonProps): ReactElement {
  const { folder, running } = useArchiveSyncState(engine);
  const [open, setOpen] = useState(false);
  const reason = !desktop
    ? 'Open the Orvalis desktop app to save to your computer and clear.'
    : folder === null
      ? 'Choose a folder to save to first (Save to this computer, above).'
      : undefined;

  return (
    <>
      <span title={reason}>
        <Button
          size="sm"
          icon={<HardDriveDownload size={14} />}
          disabled={running || reason !== undefined}
          onClick={() => setOpen(true)}
        >
          Save &amp; Clear
        </Button>
      </span>
      <DestructiveActionDialog
        open={open}
        title={`Save & clear ${employeeName}`}
        facts={[
          { label: 'Saves to', value: folder ?? '' },
          { label: 'Then removes', value: 'Only what was saved, from the server' },
        ]}
        description={`Every recording and screenshot of ${employeeName} captured until now is first saved into your folder. Only the files that were saved are then removed from the server; anything that could not be saved stays there.`}
        confirmLabel="Save & Clear"
        onConfirm={async () => {
          const result = await engine.saveAndClear(vmId);
          setOpen(false);
          onNotice(saveAndClearNotice(result, folder ?? ''));
          onDone?.();
        }}
        onClose={() => setOpen(false)}
      />
    </>
  );
}
