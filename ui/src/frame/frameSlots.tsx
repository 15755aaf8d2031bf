// Places in the frame that other subsystems fill. Each slot renders nothing until its owner adds a line.
// The components read what they need with `useFrame()`.

import type { ReactElement } from 'react';
import { BreakToasts } from '../realtime/BreakToasts';
import { useFrame } from './FrameContext';
import { NotificationsButton } from './notifications/NotificationsButton';
import { ProfileCorner } from './ProfileCorner';

/** Top bar, between the theme toggle and the avatar: the notifications button and panel, the "Orvin AI" button. */
export function TopBarExtras(): ReactElement | null {
  return <NotificationsButton />;
}

/**
 * Bottom of the sidebar: the signed-in administrator's profile menu (it receives whether the sidebar
 * is collapsed). Until that menu lands, a plain corner with the name and "Sign out".
 */
export function SidebarFooter({ collapsed }: { collapsed: boolean }): ReactElement | null {
  return <ProfileCorner collapsed={collapsed} />;
}

/** Above everything, top right: the break toasts. Also the Orvin AI panel. */
export function FrameOverlays(): ReactElement | null {
  const frame = useFrame();
  return <BreakToasts toasts={frame.breakToasts} onDismiss={frame.dismissBreakToast} />;
}
