// The edit cycle of the operational settings card for one target (the organisation or one machine):
// load, edit values, save only the changed keys, and clear a machine's own value.
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import {
  clearSettingOverride,
  loadMachineSettings,
  loadSettings,
  saveMachineSettings,
  saveSettings,
} from './api';
import { changedKeys, editsFrom, type SettingsTarget } from './fields';
import type { SettingEntry } from './types';

const SAVED_MARK_MS = 2500;

export interface OperationalSettings {
  /** Null while loading and after a failed load. */
  entries: SettingEntry[] | null;
  edits: Record<string, string>;
  changed: string[];
  loadError: string | null;
  saveError: string | null;
  saving: boolean;
  /** The key whose override is being cleared. */
  clearing: string | null;
  saved: boolean;
  edit: (key: string, value: string) => void;
  save: () => void;
  clearOverride: (key: string) => void;
}

export function useOperationalSettings(target: SettingsTarget, superAdmin: boolean): OperationalSettings {
  const [entries, setEntries] = useState<SettingEntry[] | null>(null);
  const [edits, setEdits] = useState<Record<string, string>>({});
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [clearing, setClearing] = useState<string | null>(null);
  const [saved, setSaved] = useState(false);
  const loads = useRequestGuard();
  const writes = useRequestGuard();
  const savedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const vmId = target.kind === 'vm' ? target.vmId : null;

  const load = useCallback(
    (afterSave: boolean) => {
      const ticket = loads.begin();
      setLoadError(null);
      setSaveError(null);
      if (!afterSave) setSaved(false);
      setEntries(null);
      (vmId === null ? loadSettings() : loadMachineSettings(vmId)).then(
        (list) => {
          if (!ticket.isCurrent()) return;
          setEntries(list);
          setEdits(editsFrom(list));
        },
        (error: unknown) =>
          ticket.isCurrent() &&
          setLoadError(
            failureText(
              error,
              vmId === null ? 'Failed to load settings.' : "Failed to load this machine's settings.",
            ),
          ),
      );
    },
    [loads, vmId],
  );

  useEffect(() => {
    // A save or clear of the previous target must not land on this one.
    writes.invalidate();
    setSaving(false);
    setClearing(null);
    load(false);
  }, [load, writes]);

  useEffect(
    () => () => {
      if (savedTimer.current) clearTimeout(savedTimer.current);
    },
    [],
  );

  const changed = entries ? changedKeys(entries, edits, target, superAdmin) : [];

  const edit = useCallback((key: string, value: string) => {
    setEdits((current) => ({ ...current, [key]: value }));
  }, []);

  const save = (): void => {
    if (changed.length === 0 || saving) return;
    const body = Object.fromEntries(changed.map((key) => [key, edits[key]!]));
    const ticket = writes.begin();
    setSaving(true);
    setSaveError(null);
    setSaved(false);
    (vmId === null ? saveSettings(body) : saveMachineSettings(vmId, body)).then(
      (list) => {
        if (!ticket.isCurrent()) return;
        setSaving(false);
        setEntries(list);
        setSaved(true);
        if (savedTimer.current) clearTimeout(savedTimer.current);
        savedTimer.current = setTimeout(() => setSaved(false), SAVED_MARK_MS);
        load(true);
      },
      (error: unknown) => {
        if (!ticket.isCurrent()) return;
        setSaving(false);
        setSaveError(failureText(error, 'Failed to save settings.'));
      },
    );
  };

  const clearOverride = (key: string): void => {
    if (vmId === null || !superAdmin || clearing !== null) return;
    const ticket = writes.begin();
    setClearing(key);
    setSaveError(null);
    clearSettingOverride(vmId, key).then(
      (list) => {
        if (!ticket.isCurrent()) return;
        setClearing(null);
        setEntries(list);
        // Only the cleared key's edit goes back to what is stored; other unsaved edits stay.
        const now = list.find((e) => e.key === key);
        setEdits((current) => ({ ...current, [key]: now ? now.value : '' }));
      },
      (error: unknown) => {
        if (!ticket.isCurrent()) return;
        setClearing(null);
        setSaveError(failureText(error, 'Failed to clear this override.'));
      },
    );
  };

  return {
    entries,
    edits,
    changed,
    loadError,
    saveError,
    saving,
    clearing,
    saved,
    edit,
    save,
    clearOverride,
  };
}
