import type { ReactElement } from 'react';

// Placeholder until the faces land.
export function App(): ReactElement {
  return <main>Orvalis</main>;
}
