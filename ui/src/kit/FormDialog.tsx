// FormDialog: a small form in a modal (rename, add a note, a short record).
//   <FormDialog open={open} title="Add rule" submitLabel="Add" busyLabel="Adding…"
//     fields={[{ key: 'name', label: 'Name', required: true }, { key: 'note', label: 'Note', multiline: true }]}
//     initialValues={{ name: rule?.name ?? '' }}
//     onSubmit={(values) => addRule(values.name, values.note)}   // values arrive trimmed
//     onSubmitted={() => { setOpen(false); reload(); }} onClose={() => setOpen(false)} />
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { Button } from './Button';
import { DialogError } from './DialogError';
import { TextArea, TextField } from './Field';
import { ModalContent, ModalDialog } from './ModalDialog';
import { useDialogAction } from './useDialogAction';
import styles from './Dialog.module.css';

export interface FormDialogField {
  key: string;
  label: string;
  required?: boolean;
  multiline?: boolean;
  placeholder?: string;
}

export interface FormDialogProps {
  open: boolean;
  title: string;
  fields: readonly FormDialogField[];
  initialValues?: Readonly<Record<string, string | null | undefined>>;
  submitLabel: string;
  busyLabel: string;
  onSubmit: (values: Record<string, string>) => Promise<void> | void;
  onSubmitted: () => void;
  onClose: () => void;
}

export const FORM_FALLBACK = 'The change did not save.';

export function FormDialog(props: FormDialogProps): ReactElement {
  return (
    <ModalDialog open={props.open}>
      <FormBody {...props} />
    </ModalDialog>
  );
}

function FormBody({
  title,
  fields,
  initialValues,
  submitLabel,
  busyLabel,
  onSubmit,
  onSubmitted,
  onClose,
}: FormDialogProps): ReactElement {
  const [values, setValues] = useState<Record<string, string>>(() =>
    Object.fromEntries(fields.map((f) => [f.key, initialValues?.[f.key] ?? ''])),
  );
  const { busy, error, close, run } = useDialogAction(FORM_FALLBACK, onClose);

  const missing = fields.some((f) => f.required && (values[f.key] ?? '').trim() === '');

  async function submit(event: FormEvent): Promise<void> {
    event.preventDefault();
    if (missing) return;
    const trimmed = Object.fromEntries(fields.map((f) => [f.key, (values[f.key] ?? '').trim()]));
    if (await run(() => onSubmit(trimmed))) onSubmitted();
  }

  return (
    <ModalContent onClose={close} wide>
      <form onSubmit={(event) => void submit(event)} noValidate>
        <div className={styles.header}>
          <div className={styles.headerText}>
            <Dialog.Title className={styles.title}>{title}</Dialog.Title>
          </div>
        </div>
        <div className={styles.body}>
          <div className={styles.fields}>
            {fields.map((field) => {
              const common = {
                label: field.label,
                required: field.required,
                placeholder: field.placeholder,
                value: values[field.key] ?? '',
                disabled: busy,
              };
              return field.multiline ? (
                <TextArea
                  key={field.key}
                  {...common}
                  onChange={(e) => setValues((v) => ({ ...v, [field.key]: e.target.value }))}
                />
              ) : (
                <TextField
                  key={field.key}
                  {...common}
                  onChange={(e) => setValues((v) => ({ ...v, [field.key]: e.target.value }))}
                />
              );
            })}
          </div>
          <DialogError text={error} />
        </div>
        <div className={styles.footer}>
          <Button disabled={busy} onClick={close}>
            Cancel
          </Button>
          <Button type="submit" variant="primary" busy={busy} busyLabel={busyLabel} disabled={missing}>
            {submitLabel}
          </Button>
        </div>
      </form>
    </ModalContent>
  );
}
