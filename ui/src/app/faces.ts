// Which face the page shows, decided once from the address at load.
//
//   const face = decideFace(window.location);   // 'stream' | 'employee' | 'console'

export type Face = 'stream' | 'employee' | 'console';

export function decideFace(location: { pathname: string; search: string }): Face {
  const view = new URLSearchParams(location.search).get('view');
  if (view === 'stream') return 'stream';
  const path = location.pathname.replace(/\/+$/, '');
  if (path.endsWith('/employee') || view === 'employee') return 'employee';
  return 'console';
}
