// The busy/error state a dialog keeps around its one action. While the action runs the dialog refuses
// to close and a second click does nothing; a rejection becomes the text the dialog shows.
//   const action = useDialogAction('Action failed.', onClose);
//   if (await action.run(onConfirm)) onConfirmed();
import { useRef, useState } from 'react';
import { failureText } from './failure';

export interface DialogAction {
  busy: boolean;
  error: string | null;
  /** Calls the caller's close unless the action is still running. */
  close: () => void;
  /** Runs the action once at a time; resolves true when it succeeded. */
  run: (action: () => Promise<void> | void) => Promise<boolean>;
}

export function useDialogAction(fallback: string, onClose: () => void): DialogAction {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // A ref as well as state: two clicks in one frame both see the state from before the first.
  const busyRef = useRef(false);

  function close(): void {
    if (!busyRef.current) onClose();
  }

  async function run(action: () => Promise<void> | void): Promise<boolean> {
    if (busyRef.current) return false;
    busyRef.current = true;
    setBusy(true);
    setError(null);
    try {
      await action();
      return true;
    } catch (caught) {
      setError(failureText(caught, fallback));
      return false;
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  }

  return { busy, error, close, run };
}
