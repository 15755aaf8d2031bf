// What a section shows while its page is not built yet: calm, clearly intentional, not broken.
import { Hammer } from 'lucide-react';
import type { ReactElement } from 'react';
import { EmptyState } from '../kit/EmptyState';
import { Panel } from '../kit/Panel';

export function ComingSoon({ label }: { label: string }): ReactElement {
  return (
    <Panel glass>
      <EmptyState
        icon={<Hammer size={22} />}
        title={`${label} is coming soon`}
        text="This section is not available in this version of the console yet."
      />
    </Panel>
  );
}
