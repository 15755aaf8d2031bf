// The dialogs that the profile menu opens: the account dialog's pages and the two-factor dialog.
import type { ReactElement } from 'react';
import type { ProfileDialogsProps } from '../frame/profileMenu';
import { AccountDialog } from './AccountDialog';
import { TwoFactorDialog } from './TwoFactorDialog';

export function ProfileDialogs({ open, choice, onChoose, onClose }: ProfileDialogsProps): ReactElement {
  return (
    <>
      <AccountDialog
        page={open === null || open === 'twoFactor' ? null : open}
        choice={choice}
        onChoose={onChoose}
        onClose={onClose}
      />
      <TwoFactorDialog open={open === 'twoFactor'} onClose={onClose} />
    </>
  );
}
