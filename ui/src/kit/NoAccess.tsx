// NoAccess: what a page shows in place of its content when the service refused its data (403), so
// that a refusal never reads as an empty estate or as zeros.
//   if (error?.status === 403) return <NoAccess what="the machines of this estate" />;
import { Lock } from 'lucide-react';
import type { ReactElement } from 'react';
import { EmptyState } from './EmptyState';
import { Panel } from './Panel';

export interface NoAccessProps {
  /** What was refused, as the end of "Your account may not see …". */
  what: string;
}

export function NoAccess({ what }: NoAccessProps): ReactElement {
  return (
    <Panel glass>
      <EmptyState
        icon={<Lock size={22} />}
        tone="danger"
        title="No access"
        text={`Your account may not see ${what}. Ask a super administrator if you need it.`}
      />
    </Panel>
  );
}
