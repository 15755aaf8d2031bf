// The Orvin AI panel that the top bar's "Orvin AI" button opens. Its content belongs to a page family,
// so the composition root hands the component in (as it does the profile dialogs); the frame only owns
// whether it is open.
import type { WorkstationRow } from '../workstations/types';

export interface AiPanelProps {
  /** The live workstation rows: the panel follows status pushes. */
  rows: readonly WorkstationRow[];
  onClose: () => void;
}
