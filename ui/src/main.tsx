import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
// The visual kit's tokens and base rules, once for every face.
import './kit/theme.css';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
