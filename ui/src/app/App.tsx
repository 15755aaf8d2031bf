import { lazy, Suspense } from 'react';
import type { ReactElement } from 'react';
import { AdminConsole } from './AdminConsole';
import { decideFace, type Face } from './faces';
import { EmployeePortal } from '../portal/EmployeePortal';

// The face is fixed for the life of the page: switching faces means loading another address.
const FACE: Face = decideFace(window.location);

// The stream window is its own bundle: the console never loads it, and it loads no console.
const StreamWindow = lazy(() => import('../stream/StreamWindow').then((m) => ({ default: m.StreamWindow })));

// The kit's internal style-guide page: reachable only by its query, never linked from the console.
const SHOW_KIT_GALLERY = new URLSearchParams(window.location.search).get('view') === 'gallery';
const KitGallery = lazy(() => import('./dev/Gallery').then((m) => ({ default: m.KitGallery })));

export function App({ face = FACE }: { face?: Face }): ReactElement {
  if (SHOW_KIT_GALLERY) {
    return (
      <Suspense fallback={null}>
        <KitGallery />
      </Suspense>
    );
  }
  if (face === 'stream') {
    return (
      <Suspense fallback={null}>
        <StreamWindow />
      </Suspense>
    );
  }
  if (face === 'employee') return <EmployeePortal />;
  return <AdminConsole />;
}
