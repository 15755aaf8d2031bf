// One button per single sign-on provider, with the provider's mark where we recognise it.
import { ShieldCheck } from 'lucide-react';
import type { ReactElement } from 'react';
import type { SsoProvider } from '../session/types';
import styles from './SsoButtons.module.css';

function GoogleMark(): ReactElement {
  return (
    <svg width="18" height="18" viewBox="0 0 48 48" aria-hidden="true" focusable="false">
      <path
        fill="#FFC107"
        d="M43.6 20.5H42V20H24v8h11.3C33.7 32.7 29.2 36 24 36c-6.6 0-12-5.4-12-12s5.4-12 12-12c3.1 0 5.8 1.2 7.9 3.1l5.7-5.7C34 6.1 29.3 4 24 4 12.9 4 4 12.9 4 24s8.9 20 20 20 20-8.9 20-20c0-1.3-.1-2.4-.4-3.5z"
      />
      <path
        fill="#FF3D00"
        d="M6.3 14.7l6.6 4.8C14.7 15.1 19 12 24 12c3.1 0 5.8 1.2 7.9 3.1l5.7-5.7C34 6.1 29.3 4 24 4 16.3 4 9.7 8.3 6.3 14.7z"
      />
      <path
        fill="#4CAF50"
        d="M24 44c5.2 0 9.9-2 13.4-5.2l-6.2-5.2C29.2 35.1 26.7 36 24 36c-5.2 0-9.6-3.3-11.3-8l-6.5 5C9.5 39.6 16.2 44 24 44z"
      />
      <path
        fill="#1976D2"
        d="M43.6 20.5H42V20H24v8h11.3c-.8 2.2-2.2 4.2-4.1 5.6l6.2 5.2C36.9 39.2 44 34 44 24c0-1.3-.1-2.4-.4-3.5z"
      />
    </svg>
  );
}

function MicrosoftMark(): ReactElement {
  return (
    <svg width="16" height="16" viewBox="0 0 21 21" aria-hidden="true" focusable="false">
      <rect x="1" y="1" width="9" height="9" fill="#f25022" />
      <rect x="11" y="1" width="9" height="9" fill="#7fba00" />
      <rect x="1" y="11" width="9" height="9" fill="#00a4ef" />
      <rect x="11" y="11" width="9" height="9" fill="#ffb900" />
    </svg>
  );
}

export type ProviderMark = 'google' | 'microsoft' | 'generic';

export function providerMark(displayName: string): ProviderMark {
  const name = displayName.toLowerCase();
  if (name.includes('google')) return 'google';
  if (['microsoft', 'azure', 'entra', 'office', 'outlook'].some((word) => name.includes(word)))
    return 'microsoft';
  return 'generic';
}

const MARKS: Record<ProviderMark, () => ReactElement> = {
  google: GoogleMark,
  microsoft: MicrosoftMark,
  generic: () => <ShieldCheck size={17} aria-hidden="true" />,
};

export interface SsoButtonsProps {
  providers: readonly SsoProvider[];
  disabled: boolean;
  onChoose: (provider: SsoProvider) => void;
}

export function SsoButtons({ providers, disabled, onChoose }: SsoButtonsProps): ReactElement {
  return (
    <div className={styles.sso}>
      <div className={styles.divider}>
        <span>or continue with</span>
      </div>
      <div className={styles.buttons}>
        {providers.map((provider) => {
          const Mark = MARKS[providerMark(provider.displayName)];
          return (
            <button
              key={provider.id}
              type="button"
              className={styles.button}
              aria-label={`Continue with ${provider.displayName}`}
              disabled={disabled}
              onClick={() => onChoose(provider)}
            >
              <Mark />
              <span>{provider.displayName}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
