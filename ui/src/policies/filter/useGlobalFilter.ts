// The global web filter's edit cycle: load it with the guard statuses, edit, reset, and save after
// reading it again (it carries no version), then read the statuses again.
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../../kit/failure';
import { changedSinceLoad } from '../changedMeanwhile';
import type { GuardStatus, WebFilterLists, WebFilterPolicy } from '../types';
import { loadGlobalFilter, loadGuardStatuses, saveGlobalFilter } from './api';
import { checkDomainLists, hasMalformed, type DomainFinding } from './domains';
import { globalFilterChanged, globalListsDiffer, listsOf } from './lists';

export interface GlobalFilter {
  stored: WebFilterPolicy | null;
  edited: WebFilterLists | null;
  loading: boolean;
  loadError: string | null;
  saveError: string | null;
  saving: boolean;
  saved: boolean;
  dirty: boolean;
  /** Findings of the blocked and the allowed websites. */
  findings: [DomainFinding[], DomainFinding[]];
  malformed: boolean;
  /** Undefined while loading, null after a failed load. */
  statuses: GuardStatus[] | null | undefined;
  /** What the service holds now, when it changed after the panel loaded it. */
  changed: WebFilterPolicy | null;
  edit: (change: Partial<WebFilterLists>) => void;
  reset: () => void;
  save: () => void;
  answerChanged: (choice: 'proceed' | 'reload' | 'cancel') => void;
  /** A token save or clear answered with the policy as stored now. */
  replaceStored: (policy: WebFilterPolicy) => void;
}

export function useGlobalFilter(): GlobalFilter {
  const [stored, setStored] = useState<WebFilterPolicy | null>(null);
  const [edited, setEdited] = useState<WebFilterLists | null>(null);
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const [statuses, setStatuses] = useState<GuardStatus[] | null | undefined>(undefined);
  const [changed, setChanged] = useState<WebFilterPolicy | null>(null);
  const [attempt, setAttempt] = useState(0);
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const readStatuses = useCallback(() => {
    loadGuardStatuses().then(
      (list) => alive.current && setStatuses(list),
      () => alive.current && setStatuses(null),
    );
  }, []);

  useEffect(() => {
    let current = true;
    setLoading(true);
    setLoadError(null);
    setSaveError(null);
    setSaved(false);
    loadGlobalFilter().then(
      (policy) => {
        if (!current) return;
        setStored(policy);
        setEdited(listsOf(policy));
        setLoading(false);
      },
      (caught: unknown) => {
        if (!current) return;
        setLoadError(failureText(caught, 'Failed to load the website filter.'));
        setLoading(false);
      },
    );
    readStatuses();
    return () => {
      current = false;
    };
  }, [attempt, readStatuses]);

  const findings = checkDomainLists([
    { label: 'Blocked websites', entries: edited?.blockedDomains ?? [] },
    { label: 'Allowed exceptions', entries: edited?.allowedDomains ?? [] },
  ]) as [DomainFinding[], DomainFinding[]];
  const malformed = hasMalformed(findings);
  const dirty = stored !== null && edited !== null && globalListsDiffer(edited, listsOf(stored));

  const write = async (
    lists: WebFilterLists,
    loaded: WebFilterPolicy,
    checkFirst: boolean,
  ): Promise<void> => {
    setSaving(true);
    setSaveError(null);
    try {
      if (checkFirst) {
        const current = await changedSinceLoad(loaded, loadGlobalFilter, globalFilterChanged);
        if (!alive.current) return;
        if (current !== null) {
          setChanged(current);
          return;
        }
      }
      const answer = await saveGlobalFilter(lists);
      if (!alive.current) return;
      setStored(answer);
      setEdited(listsOf(answer));
      setSaved(true);
      readStatuses();
    } catch (caught) {
      if (alive.current) setSaveError(failureText(caught, 'Failed to update the website filter.'));
    } finally {
      if (alive.current) setSaving(false);
    }
  };

  return {
    stored,
    edited,
    loading,
    loadError,
    saveError,
    saving,
    saved,
    dirty,
    findings,
    malformed,
    statuses,
    changed,
    edit: (change) => {
      setEdited((lists) => (lists ? { ...lists, ...change } : lists));
      setSaved(false);
    },
    reset: () => {
      if (stored && !saving) setEdited(listsOf(stored));
      setSaved(false);
    },
    save: () => {
      if (!stored || !edited || !dirty || malformed || saving) return;
      void write(edited, stored, true);
    },
    answerChanged: (choice) => {
      setChanged(null);
      if (choice === 'reload') setAttempt((n) => n + 1);
      else if (choice === 'proceed' && edited && stored) void write(edited, stored, false);
    },
    replaceStored: setStored,
  };
}
