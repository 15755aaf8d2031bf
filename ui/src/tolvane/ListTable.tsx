// The rules of a denylist or allowlist in group blocks, with the enabled switch and removal.
import type { ReactElement } from 'react';
import { Switch } from 'radix-ui';
import { Trash2 } from 'lucide-react';
import { IconButton } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import { Table, tableStyles } from '../kit/Table';
import { LIST_TEXTS, expiryText, filterListRules, groupListRules, listScopeText } from './listTexts';
import type { ListKind, ListRule } from './types';
import rules from './Rules.module.css';
import styles from './Tolvane.module.css';

export interface ListTableProps {
  kind: ListKind;
  rules: readonly ListRule[] | null;
  filter: string;
  loading: boolean;
  error: string | null;
  canManage: boolean;
  busy: boolean;
  onFlip: (rule: ListRule) => void;
  onRemove: (rule: ListRule) => void;
}

export function ListTable(props: ListTableProps): ReactElement {
  const { kind, filter, loading, error, canManage, busy, onFlip, onRemove } = props;
  const all = props.rules ?? [];
  const shown = filterListRules(all, filter);
  const blocks = groupListRules(shown, kind);
  // The switch and action columns carry no visible heading.
  const columns = ['Enabled', 'Domain', 'Applies to', 'Reason', ...(canManage ? ['Actions'] : [])];
  const hidden = new Set(['Enabled', 'Actions']);
  const now = Date.now();

  const state = (content: ReactElement | string, className: string | undefined): ReactElement => (
    <tbody>
      <tr>
        <td colSpan={columns.length} className={className}>
          {content}
        </td>
      </tr>
    </tbody>
  );

  let body: ReactElement;
  if (error) body = state(error, tableStyles.failedCell);
  else if (loading || props.rules === null) body = state(<Spinner label="Loading…" />, tableStyles.stateCell);
  else if (all.length === 0) body = state(LIST_TEXTS[kind].emptyList, tableStyles.stateCell);
  else if (shown.length === 0) body = state('No rules match the filter.', tableStyles.stateCell);
  else
    body = (
      <>
        {blocks.map((block) => (
          <tbody key={block.name}>
            <tr className={rules.groupRow}>
              <th colSpan={columns.length} scope="colgroup">
                {block.name.toUpperCase()} · {block.rules.length}
              </th>
            </tr>
            {block.rules.map((rule) => {
              const expiry = expiryText(rule.expiresUtc, now);
              return (
                <tr key={rule.id}>
                  <td>
                    {canManage ? (
                      <Switch.Root
                        className={rules.onSwitch}
                        checked={rule.enabled}
                        disabled={busy}
                        aria-label={`${rule.enabled ? 'Disable' : 'Enable'} ${rule.display}`}
                        onCheckedChange={() => onFlip(rule)}
                      >
                        <Switch.Thumb className={styles.thumb} />
                      </Switch.Root>
                    ) : (
                      <span
                        className={
                          rule.enabled
                            ? kind === 'deny'
                              ? styles.stateBlocked
                              : styles.stateAllowed
                            : styles.muted
                        }
                      >
                        {rule.enabled ? 'On' : 'Off'}
                      </span>
                    )}
                  </td>
                  <td>
                    <span className={rules.mono}>{rule.display}</span>
                    {rule.source !== 'Manual' && (
                      <span className={rules.source}>{rule.source.toUpperCase()}</span>
                    )}
                  </td>
                  <td>{listScopeText(rule)}</td>
                  <td>
                    {rule.reason || '—'}
                    {expiry && (
                      <div className={expiry.expired ? rules.expired : styles.muted}>{expiry.text}</div>
                    )}
                  </td>
                  {canManage && (
                    <td className={tableStyles.actionsCell}>
                      <IconButton
                        label={`Remove ${rule.display}`}
                        title="Remove rule"
                        icon={<Trash2 size={16} />}
                        size="sm"
                        disabled={busy}
                        onClick={() => onRemove(rule)}
                      />
                    </td>
                  )}
                </tr>
              );
            })}
          </tbody>
        ))}
      </>
    );

  return (
    <Table aria-label={LIST_TEXTS[kind].title} aria-busy={loading || undefined}>
      <thead>
        <tr>
          {columns.map((c, i) => (
            <th key={i} scope="col" className={c === 'Actions' ? tableStyles.actionsCell : undefined}>
              {hidden.has(c) ? <span className="ov-visually-hidden">{c}</span> : c.toUpperCase()}
            </th>
          ))}
        </tr>
      </thead>
      {body}
    </Table>
  );
}
