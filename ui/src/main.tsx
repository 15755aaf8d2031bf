import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './app/App';
import { initTheme } from './frame/theme';
import { shareStyleNonce } from './kit/styleNonce';
// The console's typefaces ship with it (an offline machine still gets them); see config/README.md.
import '@fontsource-variable/inter';
import '@fontsource-variable/jetbrains-mono';
import './kit/emojiFont.css';
// The visual kit's tokens and base rules, once for every face.
import './kit/theme.css';

// theme-boot.js already painted the right theme; this keeps the stored value and the
// document in step for the modules that read it.
initTheme();
shareStyleNonce();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
