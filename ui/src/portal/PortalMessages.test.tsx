import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { hasEmployeeToken, setEmployeeToken } from '../service/employeeClient';
import { api, startServiceServer } from '../test/serviceServer';
import { EmployeePortal } from './EmployeePortal';
import { quietWorkspace } from '../test/workspaceHandlers';

const server = startServiceServer();
vi.setConfig({ testTimeout: 20_000 });

const PROFILE = {
  displayName: 'Eve Example',
  email: 'eve@example.com',
  jobTitle: '',
  avatarUrl: null,
  status: 'Active',
  mustChangePassword: false,
};

const message = (id: string, sender: string, body: string, over: object = {}) => ({
  id,
  sender,
  body,
  createdUtc: '2026-03-01T10:00:00Z',
  read: false,
  hasAttachment: false,
  attachmentFileName: null,
  attachmentContentType: null,
  attachmentSizeBytes: null,
  deleted: null,
  ...over,
});

afterEach(() => setEmployeeToken(null));

describe('employee support conversation', () => {
  it('shows the unread count, then the thread with markers, and sends a message', async () => {
    setEmployeeToken('held');
    const sent: string[] = [];
    let thread = [
      message('m0', 'Administrator', '', { deleted: 'Conversation' }),
      message('m1', 'Employee', 'My screen flickers', { read: true }),
      message('m2', 'Administrator', '', { deleted: 'Message' }),
      message('m3', 'Administrator', 'Try a restart'),
    ];
    server.use(
      http.get(api('/api/employee/me'), () => HttpResponse.json(PROFILE)),
      http.get(api('/api/employee/messages/unread'), () => HttpResponse.json({ count: 2 })),
      http.get(api('/api/employee/messages'), () => HttpResponse.json(thread)),
      http.post(api('/api/employee/messages'), async ({ request }) => {
        const form = await request.formData();
        sent.push(String(form.get('body')));
        thread = [...thread, message('m4', 'Employee', String(form.get('body')))];
        return HttpResponse.json({ id: 'm4' }, { status: 201 });
      }),
      ...quietWorkspace,
    );
    const user = userEvent.setup();
    render(<EmployeePortal />);

    const open = await screen.findByRole('button', { name: /Messages/ });
    expect(await within(open).findByLabelText('2 unread')).toBeInTheDocument();
    await user.click(open);

    const panel = await screen.findByRole('region', { name: 'Support team conversation' });
    expect(await within(panel).findByText('Try a restart')).toBeInTheDocument();
    expect(within(panel).getByText(/Conversation deleted by administrator ·/)).toBeInTheDocument();
    expect(within(panel).getByText('Message deleted by administrator')).toBeInTheDocument();
    expect(within(panel).getByText(/· Read$/)).toBeInTheDocument();

    await user.type(within(panel).getByRole('textbox', { name: 'Message' }), 'Done, thanks{Enter}');
    expect(await within(panel).findByText('Done, thanks')).toBeInTheDocument();
    expect(sent).toEqual(['Done, thanks']);
    expect(within(panel).getByRole('textbox', { name: 'Message' })).toHaveValue('');
  });

  it('goes back to the sign-in when a poll finds the session ended', async () => {
    setEmployeeToken('held');
    server.use(
      http.get(api('/api/employee/me'), () => HttpResponse.json(PROFILE)),
      http.get(api('/api/employee/messages/unread'), () => new HttpResponse(null, { status: 401 })),
      http.post(api('/api/employee/logout'), () => new HttpResponse(null, { status: 204 })),
      ...quietWorkspace,
    );
    render(<EmployeePortal />);
    expect(await screen.findByRole('button', { name: /sign in/i })).toBeInTheDocument();
    expect(hasEmployeeToken()).toBe(false);
  });
});
