// The employee's support conversation: the thread polled every 8 seconds and the composer.
import { forwardRef, useCallback, useState } from 'react';
import type { ReactElement } from 'react';
import { DropdownMenu } from 'radix-ui';
import { ArrowDown, MessagesSquare, MoreVertical, RefreshCw } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { failureText } from '../kit/failure';
import { usePoller } from '../kit/usePoller';
import { useRequestGuard } from '../kit/useRequestGuard';
import { hasEmployeeToken } from '../service/employeeClient';
import { Composer } from '../support/Composer';
import { ThreadEntry } from '../support/ThreadEntry';
import type { SupportMessage } from '../support/types';
import { useThreadScroll } from '../support/useThreadScroll';
import supportStyles from '../support/Support.module.css';
import { loadOwnAttachment, loadOwnConversation, sendOwnMessage } from './api';
import styles from './PortalMessages.module.css';

export const OWN_THREAD_POLL_MS = 8000;

export interface PortalMessagesProps {
  /** The session ended (a call answered 401): back to the sign-in. */
  onSessionEnded: () => void;
}

export const PortalMessages = forwardRef<HTMLTextAreaElement, PortalMessagesProps>(function PortalMessages(
  { onSessionEnded },
  composerRef,
): ReactElement {
  const guard = useRequestGuard();
  const [thread, setThread] = useState<SupportMessage[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const scroll = useThreadScroll(thread && thread.length > 0 ? thread[thread.length - 1]!.id : null, 'own');

  const load = useCallback(async (): Promise<void> => {
    const ticket = guard.begin();
    try {
      const next = await loadOwnConversation();
      if (!ticket.isCurrent()) return;
      setThread(next);
      setError(null);
    } catch (caught) {
      if (!ticket.isCurrent()) return;
      if (!hasEmployeeToken()) onSessionEnded();
      else setError(failureText(caught, 'Failed to load your messages.'));
    }
  }, [guard, onSessionEnded]);

  usePoller(load, OWN_THREAD_POLL_MS);

  const send = useCallback(
    async (body: string, file: File | null) => {
      try {
        await sendOwnMessage(body, file);
      } catch (caught) {
        if (!hasEmployeeToken()) onSessionEnded();
        throw caught;
      }
    },
    [onSessionEnded],
  );

  return (
    <section className={styles.panel} aria-label="Support team conversation">
      <header className={styles.header}>
        <MessagesSquare size={22} aria-hidden="true" className={styles.icon} />
        <div className={styles.who}>
          <h2 className={styles.title}>Support team</h2>
          <p className={styles.muted}>
            Chat with your administrators · share files &amp; emoji · no microphone
          </p>
        </div>
        <DropdownMenu.Root modal={false}>
          <DropdownMenu.Trigger asChild>
            <IconButton label="Conversation options" icon={<MoreVertical size={18} />} />
          </DropdownMenu.Trigger>
          <DropdownMenu.Portal>
            <DropdownMenu.Content className={styles.menu} align="end" sideOffset={6}>
              <DropdownMenu.Item className={styles.menuItem} onSelect={() => void load()}>
                <RefreshCw size={14} aria-hidden="true" /> Refresh
              </DropdownMenu.Item>
            </DropdownMenu.Content>
          </DropdownMenu.Portal>
        </DropdownMenu.Root>
      </header>

      <div className={supportStyles.thread} ref={scroll.containerRef} onScroll={scroll.onScroll}>
        {thread === null ? (
          <div role="status" aria-label="Loading messages" className={styles.placeholders}>
            <span />
            <span />
            <span />
          </div>
        ) : thread.length === 0 ? (
          <div className={styles.empty}>
            <p className={styles.emptyTitle}>No messages yet</p>
            <p className={styles.muted}>Start the conversation and an administrator will reply here.</p>
            <p className={styles.muted}>Need help? Our team is here for you.</p>
            <p className={styles.muted}>Share a message, attach files or drop an emoji.</p>
          </div>
        ) : (
          <ul className={supportStyles.entries} aria-label="Messages">
            {thread.map((m) => (
              <ThreadEntry
                key={m.id}
                message={m}
                mine={m.sender === 'Employee'}
                author={m.sender === 'Employee' ? 'You' : 'Administrator'}
                deletedNote="Message deleted by administrator"
                fetchFile={loadOwnAttachment}
              />
            ))}
          </ul>
        )}
        {scroll.newBelow && (
          <div className={supportStyles.newBelow}>
            <Button size="sm" variant="primary" icon={<ArrowDown size={14} />} onClick={scroll.jumpToNewest}>
              New messages ↓
            </Button>
          </div>
        )}
      </div>

      {error && (
        <p role="alert" className={styles.banner}>
          {error}
        </p>
      )}
      <Composer
        ref={composerRef}
        placeholder="Type a message…  (Enter to send, Shift+Enter for a new line)"
        label="Message"
        send={send}
        fallback="Failed to send your message."
        onSent={() => {
          scroll.noteSent();
          void load();
        }}
      />
    </section>
  );
});
