// The busy flag and the two message lines a sign-in form keeps, with the two moves every form makes:
// clear the messages (on switching view) and start a submission (refused while one runs).
import { useState } from 'react';
import type { Dispatch, SetStateAction } from 'react';

export interface FormStatus {
  busy: boolean;
  error: string;
  info: string;
  setBusy: Dispatch<SetStateAction<boolean>>;
  setError: Dispatch<SetStateAction<string>>;
  setInfo: Dispatch<SetStateAction<string>>;
  clearMessages: () => void;
  /** False while a submission runs; otherwise clears the messages, marks the form busy and returns true. */
  start: () => boolean;
}

export function useFormStatus(initialInfo = ''): FormStatus {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [info, setInfo] = useState(initialInfo);

  const clearMessages = (): void => {
    setError('');
    setInfo('');
  };

  const start = (): boolean => {
    if (busy) return false;
    clearMessages();
    setBusy(true);
    return true;
  };

  return { busy, error, info, setBusy, setError, setInfo, clearMessages, start };
}
