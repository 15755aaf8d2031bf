// "GitHub Guard & controls": one machine's guard, for the workstation drawer's Guard tab (and the employee
// page): its guard switches, its own web filter lists and mode, and its approved GitHub accounts.
// Changing anything takes the ManageGitHubGuard data permission, which the host passes as `canEdit`.
//   <GuardPanel vmId={row.id} employee={row.employee} canEdit={capabilities.has('ManageGitHubGuard')} />
import type { ReactElement, ReactNode } from 'react';
import { Check, RefreshCw, RotateCcw, Save } from 'lucide-react';
import { Button } from '../../kit/Button';
import { ConfirmDialog } from '../../kit/ConfirmDialog';
import { MACHINE_MAINTENANCE_WARNING } from '../features';
import { MaintenanceBanner } from '../MaintenanceBanner';
import { SwitchRow } from '../PolicySwitches';
import { machineTokenCalls } from './api';
import { ApprovedAccounts } from './ApprovedAccounts';
import { DESKTOP_EMAIL_APPS, appendMissing } from './entries';
import { EnforcementButtons } from './EnforcementButtons';
import { GuardList } from './GuardList';
import { GUARD_SWITCHES, type GuardSwitchKey } from './guardSwitches';
import { TokenEditor } from './TokenEditor';
import { UncoveredHostsNote } from './UncoveredHostsNote';
import { useGuardPolicy } from './useGuardPolicy';
import policyStyles from '../Policies.module.css';
import styles from './Filter.module.css';

export interface GuardPanelProps {
  vmId: string;
  /** Whether the administrator holds ManageGitHubGuard. */
  canEdit: boolean;
}

function Section({ title, children }: { title: string; children: ReactNode }): ReactElement {
  return (
    <section className={styles.section} aria-label={title}>
      <h4 className={styles.sectionTitle}>{title}</h4>
      {children}
    </section>
  );
}

export function GuardPanel({ vmId, canEdit }: GuardPanelProps): ReactElement {
  const guard = useGuardPolicy(vmId);
  const { policy, filter, switches, lists } = guard;

  if (guard.loading && !lists) return <p className={styles.quiet}>Loading guard policy…</p>;
  if (!policy || !filter || !switches || !lists) {
    return (
      <div role="alert" className={policyStyles.loadFailure}>
        <strong>Could not load the guard policy</strong>
        <p>{guard.loadError}</p>
      </div>
    );
  }
  const own = policy.virtualMachineId === vmId;
  const locked = !canEdit || guard.saving;
  const edit = guard.edit;
  const listProps = { lists, disabled: locked, onEdit: edit };

  return (
    <div className={styles.panel}>
      <h3 className={styles.sectionTitle}>
        GitHub Guard &amp; controls{' '}
        <span className={styles.count}>· applies to this employee&apos;s machine</span>
      </h3>
      <p className={styles.quiet}>
        This is a separate list from Tolvane&apos;s org-wide &quot;GitHub Access Control&quot; page — this
        panel is what the real Windows Guard service and Chrome extension read directly. Once the
        platform&apos;s agent-merge rollout is on for this machine, an org approved on either side reaches it.
      </p>
      <p className={policyStyles.machineBanner}>
        {own ? (
          <>
            <strong>This machine has its own policy.</strong> The switches under “What the guard enforces”
            apply to this machine only, overriding the global default on the Policies page.
          </>
        ) : (
          <>
            <strong>This machine follows the global default.</strong> Changing a switch under “What the guard
            enforces” and saving pins <em>all</em> of this machine&apos;s monitoring capabilities as an
            override, detaching it from the global default. The website and lockdown lists below are always
            per-machine.
          </>
        )}
      </p>
      {policy.toggles.maintenanceMode && <MaintenanceBanner compact />}

      <EnforcementButtons
        title="Enforcement mode"
        labels={{ Audit: 'Audit (observe only)', Enforce: 'Enforce (block)' }}
        caption="Audit records violations without blocking; Enforce actively blocks. New installs start in Audit."
        mode={lists.enforcementMode}
        disabled={locked}
        onChange={(enforcementMode) => edit({ enforcementMode })}
      />

      <Section title="What the guard enforces">
        <ul className={policyStyles.switchList}>
          {GUARD_SWITCHES.map((feature) => (
            <SwitchRow
              key={feature.key}
              feature={feature}
              on={switches[feature.key as GuardSwitchKey]}
              disabled={locked}
              sensitiveHint="Sensitive capability — cover it in your signed monitoring policy before enabling."
              onToggle={() => canEdit && guard.flip(feature.key as GuardSwitchKey)}
            />
          ))}
        </ul>
      </Section>

      <Section title="GitHub accounts">
        <ApprovedAccounts
          vmId={vmId}
          canEdit={canEdit}
          restrictionOn={policy.toggles.gitHubAccountRestriction}
          storedMode={filter.enforcementMode}
        />
        <details className={styles.details}>
          <summary>Organization membership (only for guards older than 1.1.50)</summary>
          <div className={styles.section}>
            <GuardList
              field="approvedGitHubOrganizations"
              label="Approved GitHub organizations"
              placeholder={'kendrow\nmy-company-org'}
              hint="One per line. Used only by guards older than 1.1.50, which approve members of these organizations."
              {...listProps}
            />
            <TokenEditor
              policy={filter}
              canEdit={canEdit}
              calls={machineTokenCalls(vmId)}
              onPolicy={guard.replaceFilter}
            />
          </div>
        </details>
      </Section>

      <Section title="Websites & apps">
        <GuardList
          field="blockedDomains"
          label="Blocked websites"
          placeholder={'tiktok.com\nfacebook.com'}
          hint="Domains to block when website filtering is on."
          findings={guard.findings[0]}
          {...listProps}
        />
        <GuardList
          field="allowedDomains"
          label="Allowed websites"
          placeholder={'developers.facebook.com'}
          hint="Always-allowed domains (exceptions to blocking)."
          findings={guard.findings[1]}
          {...listProps}
        />
        <UncoveredHostsNote
          active={lists.enforcementMode === 'Enforce' && switches.gitHubAccountRestriction}
          blocked={lists.blockedDomains}
          allowed={lists.allowedDomains}
          canEdit={canEdit}
          onBlock={(hosts) => edit({ blockedDomains: appendMissing(lists.blockedDomains, hosts) })}
        />
        <GuardList
          field="blockedApplications"
          label="Reported apps"
          placeholder={'steam.exe\ndiscord.exe'}
          hint="Personal apps to report when seen (needs unauthorized-app reporting on)."
          {...listProps}
        />
      </Section>

      <Section title="Device lockdown">
        <p className={styles.quiet}>Applies only when the Device lockdown toggle above is on.</p>
        <GuardList
          field="lockdownBlockedApplications"
          label="Lockdown — blocked apps"
          placeholder={'cmd.exe\nregedit.exe'}
          hint="Blocked from launching, and closed within seconds if running."
          {...listProps}
        />
        {canEdit && (
          <div>
            <Button
              size="sm"
              disabled={guard.saving}
              title={`Adds: ${DESKTOP_EMAIL_APPS.join(', ')}`}
              onClick={() =>
                edit({
                  lockdownBlockedApplications: appendMissing(
                    lists.lockdownBlockedApplications,
                    DESKTOP_EMAIL_APPS,
                  ),
                })
              }
            >
              + Desktop email apps
            </Button>
          </div>
        )}
        <GuardList
          field="lockdownAllowedApplications"
          label="Lockdown — allowed apps"
          placeholder={'chrome.exe\ncode.exe'}
          {...listProps}
        />
        <ul className={policyStyles.switchList}>
          <SwitchRow
            feature={{
              key: 'deviceLockdown',
              label: 'Disable boot from external media',
              description: 'Resist booting another OS from USB/DVD.',
              sensitive: false,
            }}
            on={lists.lockdownDisableFirmwareBoot}
            disabled={locked}
            sensitiveHint=""
            onToggle={() =>
              canEdit && edit({ lockdownDisableFirmwareBoot: !lists.lockdownDisableFirmwareBoot })
            }
          />
        </ul>
      </Section>

      {guard.saveError && (
        <div role="alert" className={policyStyles.error}>
          <span>{guard.saveError.text}</span>
          {guard.saveError.stale && (
            <Button size="sm" icon={<RefreshCw size={14} />} onClick={guard.reload}>
              Reload
            </Button>
          )}
        </div>
      )}
      {canEdit ? (
        <div className={styles.footer}>
          {guard.saved && (
            <span className={styles.saved} role="status">
              <Check size={16} aria-hidden="true" /> Saved
            </span>
          )}
          <Button
            icon={<RotateCcw size={16} />}
            disabled={!guard.dirty || guard.saving}
            onClick={guard.reset}
          >
            Reset
          </Button>
          <Button
            variant="primary"
            icon={<Save size={16} />}
            disabled={!guard.dirty || guard.malformed}
            title={guard.malformed ? 'Fix the highlighted website entries first' : undefined}
            busy={guard.saving}
            busyLabel="Saving…"
            onClick={guard.save}
          >
            Save guard policy
          </Button>
        </div>
      ) : (
        <p className={styles.quiet}>You have read-only access to this machine&apos;s guard policy.</p>
      )}
      <ConfirmDialog
        open={guard.asking}
        title="Maintenance mode is ON"
        body={MACHINE_MAINTENANCE_WARNING}
        confirmLabel="Save anyway"
        busyLabel="Saving…"
        onConfirm={() => undefined}
        onConfirmed={() => guard.answer(true)}
        onClose={() => guard.answer(false)}
      />
    </div>
  );
}
