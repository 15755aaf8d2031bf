// One machine's guard policy: its monitoring policy (for the guard switches) and its web filter policy,
// loaded together, edited together, and saved in that order, each with the version read.
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../../kit/failure';
import type { MonitoringPolicy } from '../../monitoring/types';
import { ApiError } from '../../service/errors';
import { loadEffectivePolicy, saveMachinePolicy } from '../api';
import { needsMaintenanceWarning, onlyToggles } from '../features';
import type { WebFilterLists, WebFilterPolicy } from '../types';
import { loadMachineFilter, saveMachineFilter } from './api';
import { checkDomainLists, hasMalformed, type DomainFinding } from './domains';
import {
  guardSwitchesDiffer,
  guardSwitchesOf,
  type GuardSwitchKey,
  type GuardSwitches,
} from './guardSwitches';
import { listsOf, machineListsDiffer } from './lists';

export interface GuardPolicy {
  policy: MonitoringPolicy | null;
  filter: WebFilterPolicy | null;
  switches: GuardSwitches | null;
  lists: WebFilterLists | null;
  loading: boolean;
  loadError: string | null;
  saveError: { text: string; stale: boolean } | null;
  saving: boolean;
  saved: boolean;
  dirty: boolean;
  findings: [DomainFinding[], DomainFinding[]];
  malformed: boolean;
  /** The maintenance warning is waiting for an answer. */
  asking: boolean;
  flip: (key: GuardSwitchKey) => void;
  edit: (change: Partial<WebFilterLists>) => void;
  reset: () => void;
  save: () => void;
  answer: (proceed: boolean) => void;
  reload: () => void;
  /** A token save or clear answered with the machine's policy as stored now. */
  replaceFilter: (policy: WebFilterPolicy) => void;
}

export function useGuardPolicy(vmId: string): GuardPolicy {
  const [policy, setPolicy] = useState<MonitoringPolicy | null>(null);
  const [filter, setFilter] = useState<WebFilterPolicy | null>(null);
  const [switches, setSwitches] = useState<GuardSwitches | null>(null);
  const [lists, setLists] = useState<WebFilterLists | null>(null);
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<GuardPolicy['saveError']>(null);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const [asking, setAsking] = useState(false);
  const [attempt, setAttempt] = useState(0);
  const generation = useRef(0);

  useEffect(() => {
    const mine = ++generation.current;
    setLoading(true);
    setLoadError(null);
    setSaveError(null);
    setSaved(false);
    Promise.all([loadEffectivePolicy(vmId), loadMachineFilter(vmId)]).then(
      ([p, f]) => {
        if (generation.current !== mine) return;
        setPolicy(p);
        setSwitches(guardSwitchesOf(p.toggles));
        setFilter(f);
        setLists(listsOf(f));
        setLoading(false);
      },
      (caught: unknown) => {
        if (generation.current !== mine) return;
        setLoadError(failureText(caught, 'Could not load the guard policy.'));
        setLoading(false);
      },
    );
  }, [vmId, attempt]);
  // Answers arriving after the panel closed are dropped.
  useEffect(() => {
    const at = generation;
    return () => {
      at.current += 1;
    };
  }, []);

  const findings = checkDomainLists([
    { label: 'Blocked websites', entries: lists?.blockedDomains ?? [] },
    { label: 'Allowed websites', entries: lists?.allowedDomains ?? [] },
  ]) as [DomainFinding[], DomainFinding[]];
  const malformed = hasMalformed(findings);
  const switchesChanged =
    policy !== null && switches !== null && guardSwitchesDiffer(switches, guardSwitchesOf(policy.toggles));
  const listsChanged = filter !== null && lists !== null && machineListsDiffer(lists, listsOf(filter));
  const dirty = switchesChanged || listsChanged;

  const write = useCallback(async (): Promise<void> => {
    if (!policy || !filter || !switches || !lists) return;
    const mine = generation.current;
    setSaving(true);
    setSaveError(null);
    let step = "Failed to update this VM's policy.";
    try {
      if (switchesChanged) {
        // The version of the record read for this machine: the global one's while it follows it (the
        // save then creates its own).
        const answer = await saveMachinePolicy(
          vmId,
          { ...onlyToggles(policy.toggles), ...switches },
          policy.version,
        );
        if (generation.current !== mine) return;
        setPolicy(answer);
        setSwitches(guardSwitchesOf(answer.toggles));
      }
      if (listsChanged) {
        step = "Failed to update this machine's website filter.";
        const answer = await saveMachineFilter(vmId, lists, filter.version);
        if (generation.current !== mine) return;
        setFilter(answer);
        setLists(listsOf(answer));
      }
      setSaved(true);
    } catch (caught) {
      if (generation.current !== mine) return;
      setSaveError({
        text: failureText(caught, step),
        stale: caught instanceof ApiError && caught.status === 409,
      });
    } finally {
      if (generation.current === mine) setSaving(false);
    }
  }, [policy, filter, switches, lists, switchesChanged, listsChanged, vmId]);

  return {
    policy,
    filter,
    switches,
    lists,
    loading,
    loadError,
    saveError,
    saving,
    saved,
    dirty,
    findings,
    malformed,
    asking,
    flip: (key) => {
      if (saving) return;
      setSwitches((s) => (s ? { ...s, [key]: !s[key] } : s));
      setSaved(false);
    },
    edit: (change) => {
      if (saving) return;
      setLists((l) => (l ? { ...l, ...change } : l));
      setSaved(false);
    },
    reset: () => {
      if (!policy || !filter || saving) return;
      setSwitches(guardSwitchesOf(policy.toggles));
      setLists(listsOf(filter));
      setSaved(false);
    },
    save: () => {
      if (!dirty || malformed || saving || !policy || !switches) return;
      if (switchesChanged && needsMaintenanceWarning({ ...policy.toggles, ...switches })) {
        setAsking(true);
        return;
      }
      void write();
    },
    answer: (proceed) => {
      setAsking(false);
      if (proceed) void write();
    },
    reload: () => setAttempt((n) => n + 1),
    replaceFilter: setFilter,
  };
}
