// "Add Virtual Machine": the three-step registration wizard (employee, VM configuration, review).
import { useEffect, useRef, useState } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import { Check, CircleCheck, X } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { Select, TextField } from '../kit/Field';
import { failureText } from '../kit/failure';
import { initialsText } from '../kit/formats';
import {
  OPERATING_SYSTEMS,
  hasErrors,
  initialRegistrationForm,
  registrationRequest,
  validateEmployeeStep,
  validateVmStep,
} from './registration';
import type { RegistrationErrors, RegistrationField, RegistrationForm } from './registration';
import { registerVirtualMachine } from './api';
import styles from './AddVmWizard.module.css';

export const AUTO_CLOSE_MS = 2000;
const STEPS = ['Employee Info', 'VM Configuration', 'Review'] as const;
type Step = 0 | 1 | 2 | 'done';

export interface AddVmWizardProps {
  open: boolean;
  departments: readonly string[];
  onClose: () => void;
  /** Called at once after a successful registration, so the list refreshes. */
  onRegistered: () => void;
}

export function AddVmWizard({ open, departments, onClose, onRegistered }: AddVmWizardProps): ReactElement {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Portal>
        {open && <WizardBody departments={departments} onClose={onClose} onRegistered={onRegistered} />}
      </Dialog.Portal>
    </Dialog.Root>
  );
}

// Mounted only while open, so every opening starts from the initial form.
function WizardBody({ departments, onClose, onRegistered }: Omit<AddVmWizardProps, 'open'>): ReactElement {
  const [step, setStep] = useState<Step>(0);
  const [form, setForm] = useState<RegistrationForm>(() => initialRegistrationForm(departments[0] ?? ''));
  const [errors, setErrors] = useState<RegistrationErrors>({});
  const [busy, setBusy] = useState(false);
  const [sendError, setSendError] = useState<string | null>(null);
  const [registeredName, setRegisteredName] = useState('');
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;

  useEffect(() => {
    if (step !== 'done') return undefined;
    const timer = setTimeout(() => onCloseRef.current(), AUTO_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [step]);

  function edit(field: RegistrationField, value: string): void {
    setForm((f) => ({ ...f, [field]: value }));
    setErrors((e) => {
      if (!(field in e)) return e;
      const next = { ...e };
      delete next[field];
      return next;
    });
  }

  function next(): void {
    const found = step === 0 ? validateEmployeeStep(form) : validateVmStep(form);
    setErrors(found);
    if (!hasErrors(found)) setStep(step === 0 ? 1 : 2);
  }

  async function submit(): Promise<void> {
    if (busy) return;
    setBusy(true);
    setSendError(null);
    try {
      await registerVirtualMachine(registrationRequest(form));
      setRegisteredName(form.vmName);
      setStep('done');
      onRegistered();
    } catch (caught) {
      setSendError(failureText(caught, 'Failed to register virtual machine.'));
    } finally {
      setBusy(false);
    }
  }

  const field = (name: RegistrationField) => ({
    value: form[name],
    error: errors[name],
    onChange: (e: { target: { value: string } }) => edit(name, e.target.value),
  });

  let body: ReactNode;
  if (step === 0) {
    body = (
      <>
        <TextField
          label="FULL NAME"
          required
          placeholder="e.g. Jane Smith"
          autoFocus
          {...field('fullName')}
        />
        <TextField
          label="WORK EMAIL"
          required
          type="email"
          placeholder="jane.smith@company.com"
          {...field('email')}
        />
        <Select
          label="DEPARTMENT"
          value={form.department}
          onChange={(e) => edit('department', e.target.value)}
          options={departments.map((d) => ({ value: d, label: d }))}
        />
      </>
    );
  } else if (step === 1) {
    body = (
      <>
        <TextField
          label="VM NAME"
          required
          placeholder={`${form.department}-WorkStation-XX`}
          {...field('vmName')}
        />
        <TextField
          label="TAILSCALE IP"
          required
          placeholder="100.64.x.x"
          hint="Tailscale VPN range: 100.64.0.0/10"
          className={styles.mono}
          {...field('ip')}
        />
        <Select
          label="OPERATING SYSTEM"
          value={form.operatingSystem}
          onChange={(e) => edit('operatingSystem', e.target.value)}
          options={OPERATING_SYSTEMS.map((os) => ({ value: os, label: os }))}
        />
        <TextField label="AGENT VERSION" {...field('agentVersion')} />
      </>
    );
  } else if (step === 2) {
    body = <Review form={form} error={sendError} />;
  } else {
    body = (
      <div className={styles.success} role="status">
        <CircleCheck size={44} aria-hidden="true" className={styles.successIcon} />
        <p className={styles.successTitle}>VM Added Successfully!</p>
        <p className={styles.successText}>
          {registeredName} has been registered. It will appear as Connecting until the agent comes online.
        </p>
      </div>
    );
  }

  return (
    <>
      <Dialog.Overlay className={styles.scrim} onClick={() => !busy && onClose()} />
      <Dialog.Content
        className={styles.dialog}
        aria-describedby={undefined}
        onEscapeKeyDown={(e) => busy && e.preventDefault()}
        onInteractOutside={(e) => e.preventDefault()}
      >
        <header className={styles.header}>
          <div>
            <Dialog.Title className={styles.title}>Add Virtual Machine</Dialog.Title>
            <p className={styles.subtitle}>Register a new employee VM to the network</p>
          </div>
          <IconButton label="Close" icon={<X size={18} />} size="sm" disabled={busy} onClick={onClose} />
        </header>
        {step !== 'done' && <StepIndicator current={step} />}
        <form
          className={styles.body}
          noValidate
          onSubmit={(e) => {
            e.preventDefault();
            if (step === 2) void submit();
            else if (step !== 'done') next();
          }}
        >
          {step === 0 && <h3 className={styles.stepTitle}>Employee Info</h3>}
          {step === 1 && <h3 className={styles.stepTitle}>VM Configuration</h3>}
          {body}
          <footer className={styles.footer}>
            {step === 'done' ? (
              <Button variant="primary" onClick={onClose}>
                Done
              </Button>
            ) : (
              <>
                {step === 0 ? (
                  <Button onClick={onClose}>Cancel</Button>
                ) : (
                  <Button disabled={busy} onClick={() => setStep(step === 2 ? 1 : 0)}>
                    ← Back
                  </Button>
                )}
                {step === 2 ? (
                  <Button type="submit" variant="primary" busy={busy} busyLabel="Adding VM…">
                    Add VM
                  </Button>
                ) : (
                  <Button type="submit" variant="primary">
                    Continue →
                  </Button>
                )}
              </>
            )}
          </footer>
        </form>
      </Dialog.Content>
    </>
  );
}

function StepIndicator({ current }: { current: 0 | 1 | 2 }): ReactElement {
  return (
    <ol className={styles.steps} aria-label="Steps">
      {STEPS.map((label, index) => {
        const state = index < current ? 'done' : index === current ? 'current' : 'todo';
        return (
          <li
            key={label}
            className={styles.step}
            data-state={state}
            aria-current={state === 'current' ? 'step' : undefined}
          >
            <span className={styles.stepMark}>
              {state === 'done' ? <Check size={14} aria-label="done" /> : index + 1}
            </span>
            <span>{label}</span>
          </li>
        );
      })}
    </ol>
  );
}

function Review({ form, error }: { form: RegistrationForm; error: string | null }): ReactElement {
  const rows: [string, string][] = [
    ['VM Name', form.vmName],
    ['Tailscale IP', form.ip],
    ['Operating System', form.operatingSystem],
    ['Agent Version', form.agentVersion],
    ['Initial Status', 'Connecting (awaiting agent)'],
  ];
  return (
    <div className={styles.review}>
      <h3 className={styles.stepTitle}>REVIEW &amp; CONFIRM</h3>
      <div className={styles.person}>
        <span className={styles.avatar} aria-hidden="true">
          {initialsText(form.fullName)}
        </span>
        <div>
          <div className={styles.personName}>{form.fullName}</div>
          <div className={styles.personMeta}>
            {form.email} · {form.department}
          </div>
        </div>
      </div>
      <dl className={styles.facts}>
        {rows.map(([label, value]) => (
          <div key={label} className={styles.fact}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <p className={styles.note}>
        The VM will appear in Connecting status until the Orvalis agent establishes a secure Tailscale tunnel.
      </p>
      {error && (
        <p role="alert" className={styles.error}>
          {error}
        </p>
      )}
    </div>
  );
}
