import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import type { ConversationEntry, SupportMessage } from '../support/types';
import { ThreadPane } from './ThreadPane';

const server = startServiceServer();

const ENTRY: ConversationEntry = {
  employeeId: 'e1',
  employeeName: 'Jane Doe',
  employeeEmail: 'jane@orvalis.test',
  unreadForAdmin: 0,
  lastBody: '',
  lastSender: 'Employee',
};

const message = (id: string, over: Partial<SupportMessage> = {}): SupportMessage => ({
  id,
  sender: 'Employee',
  body: `text ${id}`,
  createdUtc: '2026-03-01T10:00:00Z',
  read: false,
  hasAttachment: false,
  attachmentFileName: null,
  attachmentContentType: null,
  attachmentSizeBytes: null,
  deleted: null,
  ...over,
});

function renderPane(thread: SupportMessage[], { canDelete = true, entry = ENTRY } = {}) {
  server.use(http.get(api('/api/support-messages/e1'), () => HttpResponse.json(thread)));
  const onChanged = vi.fn();
  renderInFrame(<ThreadPane employeeId="e1" entry={entry} listError={null} onChanged={onChanged} />, {
    access: { capabilities: { has: (p: string) => canDelete && p === 'DeleteMessages', loaded: true } },
  });
  return onChanged;
}

describe('open conversation', { timeout: 20000 }, () => {
  it('offers no deletion to an administrator without the permission', async () => {
    renderPane([message('m1')], { canDelete: false });
    await screen.findByText('text m1');
    expect(screen.queryByRole('button', { name: 'Conversation options' })).toBeNull();
    expect(screen.queryByRole('button', { name: /^Delete message from/ })).toBeNull();
  });

  it('leaves "Delete conversation" disabled when only a conversation marker remains', async () => {
    const user = userEvent.setup({ delay: null });
    renderPane([message('m0', { deleted: 'Conversation', sender: 'Administrator', body: '' })]);
    await screen.findByText(/Conversation deleted by administrator ·/);
    await user.click(screen.getByRole('button', { name: 'Conversation options' }));
    expect(await screen.findByRole('menuitem', { name: 'Delete conversation' })).toHaveAttribute(
      'data-disabled',
    );
  });

  it('asks for DELETE when the employee has no name, and reports the counts removed', async () => {
    const user = userEvent.setup({ delay: null });
    let deleted = false;
    server.use(
      http.delete(api('/api/support-messages/e1'), () => {
        deleted = true;
        return HttpResponse.json({ outcome: 'Deleted', messagesRemoved: 2, attachmentsRemoved: 1 });
      }),
    );
    const onChanged = renderPane(
      [
        message('m1', {
          hasAttachment: true,
          attachmentFileName: 'a.pdf',
          attachmentContentType: 'application/pdf',
        }),
        message('m2'),
      ],
      { entry: { ...ENTRY, employeeName: '' } },
    );
    await screen.findByText('text m2');
    await user.click(screen.getByRole('button', { name: 'Conversation options' }));
    await user.click(await screen.findByRole('menuitem', { name: 'Delete conversation' }));
    const dialog = await screen.findByRole('alertdialog', { name: 'Delete conversation' });
    expect(within(dialog).getByText('DELETE')).toBeInTheDocument();
    const confirm = within(dialog).getByRole('button', { name: 'Delete conversation' });
    expect(confirm).toBeDisabled();
    await user.type(within(dialog).getByRole('textbox'), 'DELETE');
    await user.click(confirm);
    expect(
      await screen.findByText('Conversation deleted: 2 message(s) and 1 attachment(s) removed.'),
    ).toBeInTheDocument();
    expect(deleted).toBe(true);
    await waitFor(() => expect(onChanged).toHaveBeenCalledTimes(2));
  });

  it('counts a message someone else already deleted as deleted', async () => {
    const user = userEvent.setup({ delay: null });
    server.use(
      http.delete(api('/api/support-messages/e1/messages/m1'), () =>
        HttpResponse.json({ message: 'This message was already deleted.' }, { status: 409 }),
      ),
    );
    renderPane([message('m1')]);
    await user.click(await screen.findByRole('button', { name: /^Delete message from Jane Doe sent / }));
    const dialog = await screen.findByRole('alertdialog', { name: 'Delete message' });
    await user.click(within(dialog).getByRole('button', { name: 'Delete message' }));
    expect(await screen.findByText(/^Message deleted\. Both you and the employee/)).toBeInTheDocument();
  });
});
