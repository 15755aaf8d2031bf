// "Software Releases": what the agents can update to, per channel, and the publish form.
import { useCallback, useEffect, useState, type ReactElement } from 'react';
import { CircleAlert, Plus } from 'lucide-react';
import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { Select, TextField } from '../kit/Field';
import { Panel } from '../kit/Panel';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import { useReadOnly } from '../kit/readOnly';
import { useFrameSession } from '../frame/hooks';
import { loadReleases, publishRelease } from './api';
import { EMPTY_FORM, channelTone, checkReleaseForm, type ReleaseForm } from './releases';
import { RELEASE_CHANNELS, type ReleaseChannel, type SoftwareRelease } from './types';
import styles from './Settings.module.css';

const EMPTY_SHA256 = 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855';

export function SoftwareReleasesCard(): ReactElement {
  const { role } = useFrameSession();
  // Changes take a Super Administrator on a Settings tab that is not read-only.
  const readOnly = useReadOnly();
  const superAdmin = role === 'SuperAdministrator' && !readOnly;
  const [releases, setReleases] = useState<SoftwareRelease[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<ReleaseForm>(EMPTY_FORM);
  const [publishing, setPublishing] = useState(false);
  const guard = useRequestGuard();

  const reload = useCallback(() => {
    const ticket = guard.begin();
    loadReleases().then(
      (list) => ticket.isCurrent() && setReleases(list),
      (e: unknown) => ticket.isCurrent() && setError(failureText(e, 'Failed to load releases.')),
    );
  }, [guard]);

  useEffect(reload, [reload]);

  const set = (field: keyof ReleaseForm) => (e: { target: { value: string } }) =>
    setForm((f) => ({ ...f, [field]: e.target.value }));

  const publish = (): void => {
    const checked = checkReleaseForm(form);
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setPublishing(true);
    setError(null);
    publishRelease(checked.release).then(
      () => {
        setPublishing(false);
        setForm((f) => ({ ...EMPTY_FORM, channel: f.channel }));
        setOpen(false);
        reload();
      },
      (e: unknown) => {
        setPublishing(false);
        setError(failureText(e, 'Failed to publish release.'));
      },
    );
  };

  return (
    <Panel
      glass
      title="Software Releases"
      aria-label="Software Releases"
      description="Staged update channels"
      actions={
        superAdmin ? (
          <Button icon={<Plus size={16} />} aria-expanded={open} onClick={() => setOpen((o) => !o)}>
            Publish Release
          </Button>
        ) : undefined
      }
    >
      <div className={styles.stack}>
        {error !== null && (
          <div role="alert" className={styles.errorBox}>
            <CircleAlert size={16} aria-hidden="true" />
            <span>{error}</span>
          </div>
        )}

        {superAdmin && open && (
          <form
            className={styles.releaseForm}
            aria-label="Publish a release"
            onSubmit={(e) => {
              e.preventDefault();
              publish();
            }}
          >
            <div className={styles.pair}>
              <TextField label="VERSION" placeholder="1.0.0" value={form.version} onChange={set('version')} />
              <Select
                label="CHANNEL"
                value={form.channel}
                options={RELEASE_CHANNELS.map((c) => ({ value: c, label: c }))}
                onChange={(e) => setForm((f) => ({ ...f, channel: e.target.value as ReleaseChannel }))}
              />
            </div>
            <TextField
              label="HASH (SHA-256 of installer — 64 hex chars, no prefix)"
              className={styles.mono}
              placeholder={EMPTY_SHA256}
              spellCheck={false}
              value={form.hash}
              onChange={set('hash')}
            />
            <TextField
              label="SIGNATURE"
              className={styles.mono}
              placeholder="Code-signing signature"
              spellCheck={false}
              value={form.signature}
              onChange={set('signature')}
            />
            <TextField
              label="DOWNLOAD URL"
              className={styles.mono}
              placeholder="https://releases.orvalis.test/agent/1.0.0/setup.exe"
              spellCheck={false}
              value={form.downloadUrl}
              onChange={set('downloadUrl')}
            />
            <div className={styles.pair}>
              <TextField
                label="MINIMUM SUPPORTED VERSION (optional)"
                placeholder="0.9.0"
                value={form.minimumSupportedVersion}
                onChange={set('minimumSupportedVersion')}
              />
              <TextField
                label="SIZE (BYTES, optional)"
                inputMode="numeric"
                placeholder="52428800"
                value={form.sizeBytes}
                onChange={set('sizeBytes')}
              />
            </div>
            <div>
              <Button type="submit" variant="primary" busy={publishing} busyLabel="Publishing…">
                Publish
              </Button>
            </div>
          </form>
        )}

        {releases === null ? (
          <p className={styles.quiet}>Loading…</p>
        ) : releases.length === 0 ? (
          <p className={styles.quiet}>No releases published yet.</p>
        ) : (
          <ul className={styles.releases} aria-label="Published releases">
            {releases.map((r) => (
              <li key={r.id} className={styles.release}>
                <div>
                  <strong>v{r.version}</strong>
                  <p className={styles.quiet}>
                    Published {new Date(r.publishedUtc).toLocaleString()}
                    {r.minimumSupportedVersion ? ` · min v${r.minimumSupportedVersion}` : ''}
                  </p>
                </div>
                <Badge tone={channelTone(r.channel)}>{r.channel}</Badge>
              </li>
            ))}
          </ul>
        )}
      </div>
    </Panel>
  );
}
