// The expanded area of a catalog service: what the filter knows of it, the rules on it, and (with the
// manage permission) clearing the rule at the viewed scope and removing a custom service.
import type { ReactElement } from 'react';
import { Eraser, Trash2 } from 'lucide-react';
import { Button } from '../kit/Button';
import { ruleAtViewedScope, ruleText } from './texts';
import type { CatalogRule, CatalogService } from './types';
import styles from './Tolvane.module.css';

export interface ServiceDetailsProps {
  service: CatalogService;
  vmId: string;
  canManage: boolean;
  busy: boolean;
  onClear: (rule: CatalogRule) => void;
  onRemove: () => void;
}

export function ServiceDetails({
  service: s,
  vmId,
  canManage,
  busy,
  onClear,
  onRemove,
}: ServiceDetailsProps): ReactElement {
  const clearable = canManage ? ruleAtViewedScope(s.rules, vmId) : undefined;
  return (
    <div className={styles.details}>
      {s.description && <p>{s.description}</p>}
      <p>
        <strong>Domains:</strong> {s.domains.join(', ')}
      </p>
      {s.apiDomains.length > 0 && (
        <p>
          <strong>API:</strong> {s.apiDomains.join(', ')}
        </p>
      )}
      {s.cdnDomains.length > 0 && (
        <p>
          <strong>CDN (may be shared):</strong> {s.cdnDomains.join(', ')}
        </p>
      )}
      {s.executables.length > 0 && (
        <p>
          <strong>Apps:</strong> {s.executables.join(', ')}
        </p>
      )}
      <p>
        <strong>Enforcement:</strong> {s.enforcementMethods.join(' + ')} · <strong>Classification:</strong>{' '}
        {s.classification}
      </p>
      {s.rules.length > 0 && (
        <p>
          <strong>Rules:</strong> {s.rules.map(ruleText).join('; ')}
        </p>
      )}
      {canManage && (clearable || s.isCustom) && (
        <div className={styles.detailActions}>
          {clearable && (
            <Button size="sm" icon={<Eraser size={14} />} disabled={busy} onClick={() => onClear(clearable)}>
              {`Clear the ${vmId ? 'machine' : 'organization'} rule (inherit)`}
            </Button>
          )}
          {s.isCustom && (
            <Button
              size="sm"
              variant="dangerSubtle"
              icon={<Trash2 size={14} />}
              disabled={busy}
              onClick={onRemove}
            >
              Remove from catalog
            </Button>
          )}
        </div>
      )}
    </div>
  );
}
