// The inline form that adds a custom service to the catalog.
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { Select, TextArea, TextField } from '../kit/Field';
import { Panel } from '../kit/Panel';
import { splitDomains } from './texts';
import type { CatalogCategory, NewService, Risk } from './types';
import styles from './Tolvane.module.css';

const RISKS: readonly Risk[] = ['Low', 'Medium', 'High'];

export interface AddServiceFormProps {
  categories: readonly CatalogCategory[];
  busy: boolean;
  /** Resolves true when the service was saved. */
  onSave: (service: NewService) => Promise<boolean>;
}

export function AddServiceForm({ categories, busy, onSave }: AddServiceFormProps): ReactElement {
  const [name, setName] = useState('');
  const [categoryKey, setCategoryKey] = useState('');
  const [domains, setDomains] = useState('');
  const [risk, setRisk] = useState<Risk>('Low');
  const ready = name.trim() !== '' && categoryKey !== '' && splitDomains(domains).length > 0;

  async function submit(e: FormEvent): Promise<void> {
    e.preventDefault();
    if (!ready || busy) return;
    const saved = await onSave({ name: name.trim(), categoryKey, domains: splitDomains(domains), risk });
    if (saved) {
      setName('');
      setCategoryKey('');
      setDomains('');
      setRisk('Low');
    }
  }

  return (
    <Panel title="Add service">
      <form className={styles.form} onSubmit={(e) => void submit(e)}>
        <TextField label="Name" value={name} required onChange={(e) => setName(e.target.value)} />
        <Select
          label="Category"
          value={categoryKey}
          required
          placeholder="Choose…"
          options={categories.map((c) => ({ value: c.key, label: c.name }))}
          onChange={(e) => setCategoryKey(e.target.value)}
        />
        <TextArea
          label="Domains"
          value={domains}
          required
          rows={2}
          hint="Comma or newline separated"
          placeholder={'example.com, files.example.com'}
          onChange={(e) => setDomains(e.target.value)}
        />
        <Select
          label="Risk"
          value={risk}
          options={RISKS.map((r) => ({ value: r, label: r }))}
          onChange={(e) => setRisk(e.target.value as Risk)}
        />
        <div>
          <Button type="submit" variant="primary" disabled={!ready} busy={busy}>
            Save
          </Button>
        </div>
      </form>
    </Panel>
  );
}
