// The add form of the denylist and allowlist, with the allowlist's debounced high-risk pre-check and
// the acknowledgement panel that resends exactly the request that was refused.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Ban, Check, TriangleAlert } from 'lucide-react';
import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { Select, TextField } from '../kit/Field';
import { Panel } from '../kit/Panel';
import { useRequestGuard } from '../kit/useRequestGuard';
import { machineOptionLabel } from '../scopes/levels';
import type { ScopeMachine } from '../scopes/types';
import { HighRiskAllowError, addListRule, assessAllow } from './listsApi';
import { LIST_TEXTS, addedText, bypassDomain, localToUtc } from './listTexts';
import type { BypassAssessment, ListKind, ListRule, NewListRule } from './types';
import type { PageStatus } from './usePageStatus';
import rules from './Rules.module.css';
import styles from './Tolvane.module.css';

export const PRECHECK_DELAY_MS = 350;

export interface ListAddFormProps {
  kind: ListKind;
  rows: readonly ScopeMachine[];
  status: PageStatus;
  reason: string;
  onReason: (reason: string) => void;
  onAdded: (rule: ListRule) => void;
}

export function ListAddForm({
  kind,
  rows,
  status,
  reason,
  onReason,
  onAdded,
}: ListAddFormProps): ReactElement {
  const texts = LIST_TEXTS[kind];
  const [domain, setDomain] = useState('');
  const [vmId, setVmId] = useState('');
  const [expires, setExpires] = useState('');
  const [fieldError, setFieldError] = useState<string | null>(null);
  // The refused request and what it would reopen; acknowledging resends this request, not the form.
  const [pending, setPending] = useState<{ request: NewListRule; assessment: BypassAssessment } | null>(null);
  const [precheck, setPrecheck] = useState<BypassAssessment | null>(null);
  const guard = useRequestGuard();

  useEffect(() => {
    const text = domain.trim();
    guard.invalidate();
    setPrecheck(null);
    if (kind !== 'allow' || text === '') return undefined;
    const timer = window.setTimeout(() => {
      const ticket = guard.begin();
      assessAllow(text).then(
        (answer) => ticket.isCurrent() && setPrecheck(answer),
        () => undefined,
      );
    }, PRECHECK_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [domain, kind, guard]);

  const send = (request: NewListRule): void => {
    void status.run(async () => {
      try {
        const rule = await addListRule(kind, request);
        setPending(null);
        setDomain('');
        onReason('');
        setExpires('');
        onAdded(rule);
        return addedText(rule, kind);
      } catch (caught) {
        if (caught instanceof HighRiskAllowError) {
          setPending({ request, assessment: caught.assessment });
          return;
        }
        throw caught;
      }
    });
  };

  const submit = (): void => {
    const text = domain.trim();
    if (!text) {
      setFieldError(texts.blank);
      status.showError(texts.blank);
      return;
    }
    setFieldError(null);
    const row = rows.find((r) => r.id === vmId);
    const trimmedReason = reason.trim();
    const expiresUtc = localToUtc(expires);
    send({
      domain: text,
      ...(trimmedReason ? { reason: trimmedReason } : {}),
      ...(row
        ? { scopeLevel: 6, scopeSubjectId: row.id, scopeLabel: machineOptionLabel(row) }
        : { scopeLevel: 0 }),
      ...(expiresUtc ? { expiresUtc } : {}),
      acknowledgeRisk: false,
    });
  };

  const shownPrecheck = pending === null && precheck && precheck.bypasses.length > 0 ? precheck : null;

  return (
    <Panel glass>
      <form
        className={rules.stack}
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <div className={styles.form}>
          <TextField
            label="Domain"
            placeholder={texts.placeholder}
            value={domain}
            error={fieldError ?? undefined}
            onChange={(e) => {
              setDomain(e.target.value);
              if (e.target.value.trim()) setFieldError(null);
            }}
          />
          <TextField
            label="Reason"
            placeholder={texts.reasonPlaceholder}
            value={reason}
            onChange={(e) => onReason(e.target.value)}
          />
          <Select
            label="Applies to"
            value={vmId}
            options={[
              { value: '', label: 'Everyone (whole organization)' },
              ...rows.map((r) => ({ value: r.id, label: machineOptionLabel(r) })),
            ]}
            onChange={(e) => setVmId(e.target.value)}
          />
          <TextField
            label="Expires"
            type="datetime-local"
            value={expires}
            onChange={(e) => setExpires(e.target.value)}
          />
          <Button
            type="submit"
            variant="primary"
            icon={kind === 'deny' ? <Ban size={16} /> : <Check size={16} />}
            disabled={status.busy}
          >
            {texts.button}
          </Button>
        </div>
        {shownPrecheck && (
          <p className={shownPrecheck.highRisk ? rules.reopensHigh : rules.reopens}>
            {shownPrecheck.highRisk ? 'Reopens a high-risk block: ' : 'Reopens: '}
            {shownPrecheck.bypasses.map(bypassDomain).join(', ')}
          </p>
        )}
      </form>
      {pending && (
        <section className={rules.alert} role="alert" aria-label="High-risk allow">
          <h3>
            <TriangleAlert size={18} aria-hidden="true" /> This allow reopens a high-risk block
          </h3>
          <ul>
            {pending.assessment.bypasses.map((b) => (
              <li key={b.id}>
                <span className={rules.mono}>{bypassDomain(b)}</span>
                {b.group ? ` — ${b.group}` : ''} {b.highRisk && <Badge tone="danger">HIGH RISK</Badge>}
              </li>
            ))}
          </ul>
          <div className={rules.actions}>
            <Button
              variant="danger"
              disabled={status.busy}
              onClick={() => send({ ...pending.request, acknowledgeRisk: true })}
            >
              I understand — allow it anyway
            </Button>
            <Button disabled={status.busy} onClick={() => setPending(null)}>
              Cancel
            </Button>
          </div>
        </section>
      )}
    </Panel>
  );
}
