// The busy flag and the one-line notice every Tolvane page keeps: running an action clears the last
// message, and ends with the action's notice or its error ("Something went wrong." without a text).
import { useCallback, useRef, useState } from 'react';
import type { Notice } from '../kit/NoticeStrip';
import { failureText } from '../kit/failure';

export interface PageStatus {
  busy: boolean;
  notice: Notice | null;
  dismiss: () => void;
  showError: (text: string) => void;
  /** A success notice for an action that ran outside `run` (a confirmation dialog). */
  showNotice: (text: string) => void;
  /** Runs one action at a time; the action answers the notice to show (or nothing). */
  run: (action: () => Promise<string | void>) => Promise<boolean>;
}

export function usePageStatus(): PageStatus {
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<Notice | null>(null);
  const busyRef = useRef(false);

  const run = useCallback(async (action: () => Promise<string | void>): Promise<boolean> => {
    if (busyRef.current) return false;
    busyRef.current = true;
    setBusy(true);
    setNotice(null);
    try {
      const text = await action();
      if (text) setNotice({ tone: 'success', text });
      return true;
    } catch (caught) {
      setNotice({ tone: 'error', text: failureText(caught, 'Something went wrong.') });
      return false;
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  }, []);

  const dismiss = useCallback(() => setNotice(null), []);
  const showError = useCallback((text: string) => setNotice({ tone: 'error', text }), []);
  const showNotice = useCallback((text: string) => setNotice({ tone: 'success', text }), []);
  return { busy, notice, dismiss, showError, showNotice, run };
}
