// "Website & GitHub filter": the global web filter policy, at the foot of the Monitoring Policies page.
// The page hands in its edited (unsaved) switches, which decide the warnings about what is in force.
import type { ReactElement } from 'react';
import { Check, RotateCcw, Save } from 'lucide-react';
import { Button } from '../../kit/Button';
import { useReadOnly } from '../../kit/readOnly';
import { Panel } from '../../kit/Panel';
import { useFrameSession } from '../../frame/hooks';
import { ChangedMeanwhileDialog } from '../ChangedMeanwhileDialog';
import { changedAt } from '../changedMeanwhile';
import type { WebFilterLists, WebFilterPolicy } from '../types';
import { globalTokenCalls } from './api';
import { ComplianceBanner } from './ComplianceBanner';
import { DESKTOP_EMAIL_APPS, appendMissing, lineEntries } from './entries';
import { EnforcementButtons } from './EnforcementButtons';
import { ListArea } from './ListArea';
import { TokenEditor } from './TokenEditor';
import { UncoveredHostsNote } from './UncoveredHostsNote';
import { useGlobalFilter } from './useGlobalFilter';
import styles from './Filter.module.css';

export interface FilterSwitches {
  urlFiltering: boolean;
  gitHubAccountRestriction: boolean;
  deviceLockdown: boolean;
}

export const INTRO =
  'One entry per line. Enrolled machines pull this within a few minutes. Blocking a domain also blocks its subdomains, so an allowed entry is the only way to keep one reachable underneath a broader block.';

export const ENFORCE_WITHOUT_ORGANIZATIONS =
  'On guards older than 1.1.50, Enforce with no approved organizations would block every GitHub account on every enrolled machine, including yours. Those guards refuse this and stay in Audit, so add an organization to make Enforce take effect there. Guards from 1.1.50 ignore organizations and allow only each computer\u2019s approved GitHub accounts.';

function switchWarnings(switches: FilterSwitches, lists: WebFilterLists): string[] {
  const out: string[] = [];
  if (!switches.urlFiltering && lists.blockedDomains.length > 0)
    out.push(
      'URL / website filtering is switched off above, so none of these blocks are in force. The guard clears its rules when the toggle is off rather than leaving the last set behind.',
    );
  if (!switches.gitHubAccountRestriction && lists.approvedGitHubOrganizations.length > 0)
    out.push(
      'GitHub account restriction is switched off above, so approved organizations are not being checked on any machine.',
    );
  if (
    !switches.deviceLockdown &&
    (lists.lockdownBlockedApplications.length > 0 || lists.lockdownDisableFirmwareBoot)
  )
    out.push(
      'Device lockdown is switched off above, so these blocks are not enforced on any machine. Turn the Device lockdown toggle on to apply them.',
    );
  return out;
}

function changedText(current: WebFilterPolicy): string {
  return `Another administrator saved the website filter${changedAt(current.updatedUtc)} after you loaded it. Reload to see their change and drop your edits, or overwrite it with your lists.`;
}

export function FilterPanel({ switches }: { switches: FilterSwitches }): ReactElement {
  const filter = useGlobalFilter();
  const { role } = useFrameSession();
  const readOnly = useReadOnly();
  const { edited, stored } = filter;

  const body = (): ReactElement | null => {
    if (filter.loading) return <p className={styles.quiet}>Loading the current filter...</p>;
    if (!edited || !stored) return null;
    const edit = filter.edit;
    return (
      <>
        {switchWarnings(switches, edited).map((text) => (
          <p key={text} className={[styles.note, styles.amber].join(' ')}>
            {text}
          </p>
        ))}
        <ComplianceBanner statuses={filter.statuses} />

        <div className={styles.columns}>
          <ListArea
            disabled={readOnly}
            label="Blocked websites"
            value={edited.blockedDomains}
            parse={lineEntries}
            placeholder={'tiktok.com\nfacebook.com'}
            findings={filter.findings[0]}
            onChange={(blockedDomains) => edit({ blockedDomains })}
          />
          <ListArea
            disabled={readOnly}
            label="Allowed exceptions"
            value={edited.allowedDomains}
            parse={lineEntries}
            placeholder={'developers.facebook.com\nbusiness.tiktok.com'}
            findings={filter.findings[1]}
            onChange={(allowedDomains) => edit({ allowedDomains })}
          />
        </div>
        <ListArea
          disabled={readOnly}
          label="Approved GitHub organizations"
          value={edited.approvedGitHubOrganizations}
          parse={lineEntries}
          rows={3}
          placeholder="Orvalis-Security"
          hint="Only for guards older than 1.1.50. From 1.1.50 each computer allows only the GitHub accounts approved for it, set per employee under “GitHub Guard & controls”."
          onChange={(approvedGitHubOrganizations) => edit({ approvedGitHubOrganizations })}
        />
        {role === 'SuperAdministrator' && (
          <TokenEditor
            policy={stored}
            canEdit={!readOnly}
            calls={globalTokenCalls}
            onPolicy={filter.replaceStored}
          />
        )}

        <EnforcementButtons
          disabled={readOnly}
          title="Enforcement"
          labels={{ Audit: 'Audit', Enforce: 'Enforce' }}
          caption={
            edited.enforcementMode === 'Audit'
              ? 'Records what would have been blocked, blocks nothing.'
              : 'Unapproved GitHub accounts are actually blocked.'
          }
          mode={edited.enforcementMode}
          onChange={(enforcementMode) => edit({ enforcementMode })}
        />
        <UncoveredHostsNote
          active={edited.enforcementMode === 'Enforce' && switches.gitHubAccountRestriction}
          blocked={edited.blockedDomains}
          allowed={edited.allowedDomains}
          canEdit={!readOnly}
          onBlock={(hosts) => edit({ blockedDomains: appendMissing(edited.blockedDomains, hosts) })}
        />
        {edited.enforcementMode === 'Enforce' && edited.approvedGitHubOrganizations.length === 0 && (
          <p role="alert" className={[styles.note, styles.red].join(' ')}>
            {ENFORCE_WITHOUT_ORGANIZATIONS}
          </p>
        )}

        <section className={styles.section} aria-labelledby="filter-apps-title">
          <h3 id="filter-apps-title" className={styles.sectionTitle}>
            Applications &amp; device lockdown
          </h3>
          <div className={styles.columns}>
            <ListArea
              disabled={readOnly}
              label="Reported applications"
              value={edited.blockedApplications}
              parse={lineEntries}
              placeholder={'discord\nsteam'}
              hint="Report-only. The guard flags these when it sees them running; it does not block them."
              onChange={(blockedApplications) => edit({ blockedApplications })}
            />
            <div>
              <ListArea
                disabled={readOnly}
                label="Blocked applications (lockdown)"
                value={edited.lockdownBlockedApplications}
                parse={lineEntries}
                placeholder={'regedit\nmsconfig'}
                hint="Blocked from launching, and closed within seconds if running, when Device lockdown is on. Developer and remote-access tools are always allowed and cannot be blocked here."
                onChange={(lockdownBlockedApplications) => edit({ lockdownBlockedApplications })}
              />
              <Button
                edits
                size="sm"
                title={`Adds: ${DESKTOP_EMAIL_APPS.join(', ')}`}
                onClick={() =>
                  edit({
                    lockdownBlockedApplications: appendMissing(
                      edited.lockdownBlockedApplications,
                      DESKTOP_EMAIL_APPS,
                    ),
                  })
                }
              >
                + Desktop email apps
              </Button>
            </div>
            <ListArea
              disabled={readOnly}
              label="Extra allowed applications"
              value={edited.lockdownAllowedApplications}
              parse={lineEntries}
              placeholder="our-internal-tool"
              hint="Adds to the built-in allowlist. Use for your own tools that must keep running."
              onChange={(lockdownAllowedApplications) => edit({ lockdownAllowedApplications })}
            />
          </div>
          <label className={styles.check}>
            <input
              type="checkbox"
              checked={edited.lockdownDisableFirmwareBoot}
              aria-describedby="filter-firmware-note"
              disabled={readOnly}
              onChange={(e) => edit({ lockdownDisableFirmwareBoot: e.target.checked })}
            />
            <span>Block the Windows tools that reach firmware, boot and recovery settings</span>
          </label>
          <p id="filter-firmware-note" className={styles.quiet}>
            Blocks bcdedit, bcdboot, bootsect, bootim, reagentc and systemreset. It cannot stop someone
            rebooting and entering the BIOS by keypress — only a BIOS supervisor password, set on the machine
            itself, does that.
          </p>
        </section>

        <div className={styles.footer}>
          {filter.saved && (
            <span className={styles.saved} role="status">
              <Check size={16} aria-hidden="true" /> Saved. Machines pick it up within a few minutes.
            </span>
          )}
          <Button
            icon={<RotateCcw size={16} />}
            disabled={!filter.dirty || filter.saving}
            onClick={filter.reset}
          >
            Reset
          </Button>
          <Button
            edits
            variant="primary"
            icon={<Save size={16} />}
            disabled={!filter.dirty || filter.malformed}
            busy={filter.saving}
            busyLabel="Saving..."
            onClick={filter.save}
          >
            Save filter
          </Button>
        </div>
      </>
    );
  };

  return (
    <Panel glass title="Website & GitHub filter" aria-label="Website & GitHub filter">
      <div className={styles.panel}>
        <p className={styles.intro}>{INTRO}</p>
        {filter.loadError && (
          <p role="alert" className={styles.failure}>
            {filter.loadError}
          </p>
        )}
        {filter.saveError && (
          <p role="alert" className={styles.failure}>
            {filter.saveError}
          </p>
        )}
        {body()}
      </div>
      <ChangedMeanwhileDialog
        open={filter.changed !== null}
        title="The website filter changed meanwhile"
        text={filter.changed ? changedText(filter.changed) : ''}
        onAnswer={filter.answerChanged}
      />
    </Panel>
  );
}
