// The permissions of one approved GitHub resource, with the service's presets.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { Button } from '../kit/Button';
import { saveGitHubPermissions } from './dataApi';
import { PERMISSION_LABELS, permissionSetOf, resourceDisplay } from './dataTexts';
import type { GitHubPermissionSet, GitHubPreset, GitHubResource } from './types';
import type { PageStatus } from './usePageStatus';
import rulesStyles from './Rules.module.css';

export function PermissionEditor({
  resource,
  presets,
  status,
  onDone,
}: {
  resource: GitHubResource;
  presets: readonly GitHubPreset[];
  status: PageStatus;
  onDone: (saved: boolean) => void;
}): ReactElement {
  const [set, setSet] = useState<GitHubPermissionSet>(() => permissionSetOf(resource));
  const isOrg = resource.repo === null;
  const box = (key: keyof GitHubPermissionSet, label: string): ReactElement => (
    <label key={key} className={rulesStyles.check}>
      <input
        type="checkbox"
        checked={set[key]}
        onChange={(e) => setSet({ ...set, [key]: e.target.checked })}
      />
      {label}
    </label>
  );
  return (
    <section className={rulesStyles.stack} aria-label={`Edit permissions — ${resourceDisplay(resource)}`}>
      <strong>Edit permissions — {resourceDisplay(resource)}</strong>
      {presets.length > 0 && (
        <div className={rulesStyles.actions}>
          <span>Presets:</span>
          {presets.map((p) => (
            <Button key={p.key} size="sm" title={p.description} onClick={() => setSet({ ...p.permissions })}>
              {p.name}
            </Button>
          ))}
        </div>
      )}
      <div className={rulesStyles.checks}>
        {PERMISSION_LABELS.map(([key, label]) => box(key, label))}
        {isOrg && box('autoAllowNewRepos', 'Auto-allow new repos in this org')}
      </div>
      <div className={rulesStyles.actions}>
        <Button
          variant="primary"
          disabled={status.busy}
          onClick={() =>
            void status
              .run(async () => {
                await saveGitHubPermissions(resource.id, set);
                return 'Permissions saved.';
              })
              .then((ok) => ok && onDone(true))
          }
        >
          Save permissions
        </Button>
        <Button onClick={() => onDone(false)}>Cancel</Button>
      </div>
    </section>
  );
}
