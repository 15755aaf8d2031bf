import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import type { ReactElement } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { ChatPanel } from './ChatPanel';
import type { ChatMessage } from './texts';

function OpenPanel({ onSend }: { onSend: (text: string) => Promise<void> }): ReactElement {
  const [messages, setMessages] = useState<ChatMessage[]>([]);
  return (
    <ChatPanel
      open
      messages={messages}
      unread={0}
      error={null}
      connected
      onOpen={() => undefined}
      onClose={() => undefined}
      onSend={async (text) => {
        await onSend(text);
        setMessages((m) => [...m, { id: text, from: 'operator', text, ts: 0 }]);
      }}
    />
  );
}

describe('chat panel', () => {
  it('Enter sends the trimmed text and clears the box; Shift+Enter breaks the line', async () => {
    const onSend = vi.fn(async () => undefined);
    render(<OpenPanel onSend={onSend} />);
    const box = screen.getByRole('textbox', { name: 'Message to employee' });
    await userEvent.type(box, '  first{Shift>}{Enter}{/Shift}line  ');
    expect(box).toHaveValue('  first\nline  ');
    await userEvent.type(box, '{Enter}');
    expect(onSend).toHaveBeenCalledWith('first\nline');
    expect(box).toHaveValue('');
    expect(await screen.findByText(/first\s+line/)).toBeInTheDocument();
  });

  it('a message that could not be sent goes back into the box', async () => {
    let fail: (e: Error) => void = () => undefined;
    const onSend = vi.fn(() => new Promise<void>((_resolve, reject) => (fail = reject)));
    render(<OpenPanel onSend={onSend} />);
    const box = screen.getByRole('textbox', { name: 'Message to employee' });
    await userEvent.type(box, 'keep me');
    await userEvent.click(screen.getByRole('button', { name: 'Send message' }));
    expect(box).toHaveValue('');
    // Typed on while the send was on its way: both are kept, the failed text first.
    await userEvent.type(box, 'more');
    fail(new Error('Message could not be sent.'));
    await waitFor(() => expect(box).toHaveValue('keep me\nmore'));
  });

  it('offers nothing to send until connected', () => {
    render(
      <ChatPanel
        open
        messages={[]}
        unread={0}
        error="Message could not be sent."
        connected={false}
        onOpen={() => undefined}
        onClose={() => undefined}
        onSend={() => Promise.resolve()}
      />,
    );
    const box = screen.getByRole('textbox', { name: 'Message to employee' });
    expect(box).toBeDisabled();
    expect(box).toHaveAttribute('placeholder', 'Waiting for the stream…');
    fireEvent.change(box, { target: { value: 'x' } });
    expect(screen.getByRole('button', { name: 'Send message' })).toBeDisabled();
    expect(screen.getByRole('alert')).toHaveTextContent('Message could not be sent.');
  });

  it('closed, it counts the unread replies in its label', () => {
    render(
      <ChatPanel
        open={false}
        messages={[]}
        unread={2}
        error={null}
        connected
        onOpen={() => undefined}
        onClose={() => undefined}
        onSend={() => Promise.resolve()}
      />,
    );
    expect(screen.getByRole('button', { name: 'Open chat (2 unread)' })).toBeInTheDocument();
  });
});
