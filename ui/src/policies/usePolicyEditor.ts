// The edit cycle both policy editors share: load the record for a target (the global policy or one
// machine's effective policy), flip switches, reset, and save with the questions a save may need
// first: the maintenance warning, and for the global policy a check that nobody saved it meanwhile.
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../kit/failure';
import { loadGlobalPolicy } from '../monitoring/api';
import type { MonitoringPolicy, PolicyToggleKey, PolicyToggles } from '../monitoring/types';
import { ApiError } from '../service/errors';
import { changedSinceLoad } from './changedMeanwhile';
import { loadEffectivePolicy, saveGlobalPolicy, saveMachinePolicy } from './api';
import { needsMaintenanceWarning, onlyToggles, togglesDiffer } from './features';

export type PolicyTarget = { kind: 'global' } | { kind: 'vm'; vmId: string };

export interface SaveFailure {
  text: string;
  /** The service refused a save made over a version it no longer has. */
  stale: boolean;
}

/** What stands between "Save" and the write: a question for the user. */
export type SaveQuestion =
  | { kind: 'maintenance' }
  /** The global policy changed since it was loaded; `current` is what the service holds now. */
  | { kind: 'changed'; current: MonitoringPolicy };

export interface PolicyEditor {
  loaded: MonitoringPolicy | null;
  edited: PolicyToggles | null;
  loading: boolean;
  loadError: string | null;
  saveError: SaveFailure | null;
  saving: boolean;
  saved: boolean;
  dirty: boolean;
  /** The machine has its own policy (always false for the global target). */
  ownPolicy: boolean;
  question: SaveQuestion | null;
  toggle: (key: PolicyToggleKey) => void;
  reset: () => void;
  save: () => void;
  /** Answers the open question: go on with the save, or (for a changed global policy) load the new one. */
  answer: (choice: 'proceed' | 'reload' | 'cancel') => void;
  reload: () => void;
}

const LOAD_FALLBACK = { global: 'Failed to load monitoring policy.', vm: "Failed to load this VM's policy." };
const SAVE_FALLBACK = {
  global: 'Failed to update monitoring policy.',
  vm: "Failed to update this VM's policy.",
};

/** Whether the global record on the service is no longer the one the page loaded. */
export function globalChanged(loaded: MonitoringPolicy, current: MonitoringPolicy): boolean {
  return current.version !== loaded.version || (current.updatedUtc ?? null) !== (loaded.updatedUtc ?? null);
}

export function usePolicyEditor(target: PolicyTarget): PolicyEditor {
  const [loaded, setLoaded] = useState<MonitoringPolicy | null>(null);
  const [edited, setEdited] = useState<PolicyToggles | null>(null);
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<SaveFailure | null>(null);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const [question, setQuestion] = useState<SaveQuestion | null>(null);
  const [attempt, setAttempt] = useState(0);
  // Every load and save belongs to one generation; a newer selection makes older answers stale.
  const generation = useRef(0);
  const targetKey = target.kind === 'global' ? 'global' : `vm:${target.vmId}`;
  const vmId = target.kind === 'vm' ? target.vmId : null;

  useEffect(() => {
    const mine = ++generation.current;
    setLoading(true);
    setLoadError(null);
    setSaveError(null);
    setSaved(false);
    setQuestion(null);
    setLoaded(null);
    setEdited(null);
    const read = vmId === null ? loadGlobalPolicy() : loadEffectivePolicy(vmId);
    read.then(
      (record) => {
        if (generation.current !== mine) return;
        setLoaded(record);
        setEdited(onlyToggles(record.toggles));
        setLoading(false);
      },
      (caught: unknown) => {
        if (generation.current !== mine) return;
        setLoadError(failureText(caught, vmId === null ? LOAD_FALLBACK.global : LOAD_FALLBACK.vm));
        setLoading(false);
      },
    );
  }, [targetKey, vmId, attempt]);

  const ownPolicy = vmId !== null && loaded?.virtualMachineId === vmId;
  const dirty = loaded !== null && edited !== null && togglesDiffer(edited, loaded.toggles);

  const write = useCallback(
    async (toggles: PolicyToggles, record: MonitoringPolicy, skipChangeCheck: boolean): Promise<void> => {
      const mine = generation.current;
      setSaving(true);
      setSaveError(null);
      const kind = vmId === null ? 'global' : 'vm';
      try {
        if (vmId === null && !skipChangeCheck) {
          // The global save carries no version: read it again so a change made meanwhile is not lost unseen.
          const current = await changedSinceLoad(record, loadGlobalPolicy, globalChanged);
          if (generation.current !== mine) return;
          if (current !== null) {
            setQuestion({ kind: 'changed', current });
            return;
          }
        }
        const answer =
          vmId === null
            ? await saveGlobalPolicy(toggles)
            : // The version of the record read for this machine: the global one's while it follows it.
              await saveMachinePolicy(vmId, toggles, record.version);
        if (generation.current !== mine) return;
        setLoaded(answer);
        setEdited(onlyToggles(answer.toggles));
        setSaved(true);
      } catch (caught) {
        if (generation.current !== mine) return;
        setSaveError({
          text: failureText(caught, SAVE_FALLBACK[kind]),
          stale: caught instanceof ApiError && caught.status === 409,
        });
      } finally {
        if (generation.current === mine) setSaving(false);
      }
    },
    [vmId],
  );

  const save = useCallback(() => {
    if (!loaded || !edited || !dirty || saving) return;
    if (needsMaintenanceWarning(edited)) {
      setQuestion({ kind: 'maintenance' });
      return;
    }
    void write(edited, loaded, false);
  }, [loaded, edited, dirty, saving, write]);

  const answer = useCallback(
    (choice: 'proceed' | 'reload' | 'cancel') => {
      const open = question;
      setQuestion(null);
      if (!open || choice === 'cancel' || !loaded || !edited) return;
      if (choice === 'reload') {
        setAttempt((n) => n + 1);
        return;
      }
      // Past the maintenance question the change check still runs; past the change check, overwrite.
      void write(edited, loaded, open.kind === 'changed');
    },
    [question, loaded, edited, write],
  );

  return {
    loaded,
    edited,
    loading,
    loadError,
    saveError,
    saving,
    saved,
    dirty,
    ownPolicy,
    question,
    toggle: (key) => {
      if (saving) return;
      setEdited((t) => (t ? { ...t, [key]: !t[key] } : t));
      setSaved(false);
    },
    reset: () => {
      if (!loaded || saving) return;
      setEdited(onlyToggles(loaded.toggles));
      setSaved(false);
    },
    save,
    answer,
    reload: () => setAttempt((n) => n + 1),
  };
}
