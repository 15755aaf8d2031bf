import type { ReactElement } from 'react';
import { decideFace, type Face } from './frame/faces';
import { useAdminSessionGate } from './service/session';

// The face is fixed for the life of the page: switching faces means loading another address.
const FACE: Face = decideFace(window.location);

function StreamWindowFace(): ReactElement {
  return <main aria-label="Stream window" />;
}

function EmployeePortalFace(): ReactElement {
  return <main aria-label="Employee portal" />;
}

function ConsoleFace(): ReactElement {
  const session = useAdminSessionGate();
  // While restoring the page stays empty in the background colour.
  if (session.status === 'restoring') return <main aria-busy="true" />;
  return <main data-session={session.status}>Orvalis</main>;
}

export function App({ face = FACE }: { face?: Face }): ReactElement {
  if (face === 'stream') return <StreamWindowFace />;
  if (face === 'employee') return <EmployeePortalFace />;
  return <ConsoleFace />;
}
