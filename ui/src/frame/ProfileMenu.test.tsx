import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ownRecord, renderInFrame } from '../test/renderInFrame';
import { ProfileMenu } from './ProfileMenu';

vi.setConfig({ testTimeout: 20_000 });

describe('profile menu', () => {
  it('shows who is signed in, offers the six entries in order, and signs out', async () => {
    const onChoose = vi.fn();
    const user = userEvent.setup();
    const { frame } = renderInFrame(<ProfileMenu collapsed={false} onChoose={onChoose} />, {
      session: { me: ownRecord({ displayName: 'Grace Hopper', role: 'ReadOnlyMonitor', email: 'g@o.test' }) },
    });
    expect(screen.getByText('GH')).toBeInTheDocument();
    expect(screen.getByText('Read-Only Monitor')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Profile menu' }));
    expect(screen.getAllByRole('menuitem').map((i) => i.textContent)).toEqual([
      'View Profile',
      'Account Settings',
      'Change Password',
      'Two-Factor Auth',
      'My Activity',
      'Security Info',
      'Sign Out',
    ]);
    expect(screen.getByText('g@o.test')).toBeInTheDocument();
    await user.click(screen.getByRole('menuitem', { name: 'Change Password' }));
    expect(onChoose).toHaveBeenCalledWith('password');
    expect(screen.queryByRole('menu')).toBeNull();

    await user.click(screen.getByRole('button', { name: 'Profile menu' }));
    await user.click(screen.getByRole('menuitem', { name: 'Sign Out' }));
    expect(frame.session.signOut).toHaveBeenCalled();
  });

  it('shows dashes before the own record is known', () => {
    renderInFrame(<ProfileMenu collapsed={false} onChoose={vi.fn()} />, { session: { me: null } });
    expect(screen.getAllByText('—')).toHaveLength(2);
    expect(screen.getByText('?')).toBeInTheDocument();
  });
});
