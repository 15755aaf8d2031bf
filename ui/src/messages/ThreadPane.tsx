// The open conversation: header with its options, the thread polled every 5 seconds, the composer,
// and the deletions of one message or the whole conversation.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { DropdownMenu } from 'radix-ui';
import { ArrowDown, MoreVertical, Trash2 } from 'lucide-react';
import { useCapabilityCheck } from '../frame/hooks';
import { Button, IconButton } from '../kit/Button';
import { DestructiveActionDialog } from '../kit/DestructiveActionDialog';
import { NoticeStrip, type Notice } from '../kit/NoticeStrip';
import { failureText } from '../kit/failure';
import { usePoller } from '../kit/usePoller';
import { useRequestGuard } from '../kit/useRequestGuard';
import { Composer } from '../support/Composer';
import { ThreadEntry, dateTimeText, timeText } from '../support/ThreadEntry';
import type { ConversationEntry, SupportMessage } from '../support/types';
import { useThreadScroll } from '../support/useThreadScroll';
import supportStyles from '../support/Support.module.css';
import {
  deleteSupportConversation,
  deleteSupportMessage,
  loadAttachment,
  loadConversation,
  sendReply,
} from './api';
import { conversationDeletedNotice, threadCounts } from './conversations';
import styles from './Messages.module.css';

export const THREAD_POLL_MS = 5000;

export interface ThreadPaneProps {
  employeeId: string | null;
  entry: ConversationEntry | null;
  listError: string | null;
  /** Reload the conversation list. */
  onChanged: () => void;
}

export function ThreadPane({ employeeId, entry, listError, onChanged }: ThreadPaneProps): ReactElement {
  const { capabilities } = useCapabilityCheck();
  const mayDelete = capabilities.has('DeleteMessages');
  const guard = useRequestGuard();
  const readOnce = useRef(false);
  const [thread, setThread] = useState<SupportMessage[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [deletingMessage, setDeletingMessage] = useState<SupportMessage | null>(null);
  const [deletingAll, setDeletingAll] = useState(false);
  const scroll = useThreadScroll(
    thread && thread.length > 0 ? thread[thread.length - 1]!.id : null,
    employeeId,
  );

  const load = useCallback(async (): Promise<void> => {
    if (!employeeId) return;
    const ticket = guard.begin();
    try {
      const next = await loadConversation(employeeId);
      if (ticket.isCurrent()) {
        // Opening a conversation reads it: the list's unread badge goes at once, not at its next poll.
        if (!readOnce.current) {
          readOnce.current = true;
          onChanged();
        }
        setThread(next);
        setError(null);
      }
    } catch (caught) {
      if (ticket.isCurrent()) setError(failureText(caught, 'Failed to load the conversation.'));
    }
  }, [employeeId, guard, onChanged]);

  usePoller(load, THREAD_POLL_MS, { enabled: employeeId !== null });

  const name = entry?.employeeName || 'Conversation';
  const counts = useMemo(() => threadCounts(thread ?? []), [thread]);
  const send = useCallback(
    (body: string, file: File | null) => sendReply(employeeId ?? '', body, file),
    [employeeId],
  );

  if (!employeeId) {
    return (
      <section className={styles.pane}>
        <p className={styles.select}>Select a conversation.</p>
      </section>
    );
  }

  const after = async (text: string): Promise<void> => {
    setNotice({ tone: 'success', text });
    await load();
    onChanged();
  };

  return (
    <section className={styles.pane} aria-label={`Conversation with ${name}`}>
      <header className={styles.paneHeader}>
        <div className={styles.paneWho}>
          <h2 className={styles.paneName}>{name}</h2>
          {entry?.employeeEmail && <span className={styles.muted}>{entry.employeeEmail}</span>}
        </div>
        {mayDelete && (
          <DropdownMenu.Root modal={false}>
            <DropdownMenu.Trigger asChild>
              <IconButton label="Conversation options" icon={<MoreVertical size={18} />} />
            </DropdownMenu.Trigger>
            <DropdownMenu.Portal>
              <DropdownMenu.Content className={styles.menu} align="end" sideOffset={6}>
                <DropdownMenu.Item
                  className={styles.menuItem}
                  disabled={counts.messages === 0}
                  onSelect={() => setDeletingAll(true)}
                >
                  <Trash2 size={14} aria-hidden="true" /> Delete conversation
                </DropdownMenu.Item>
              </DropdownMenu.Content>
            </DropdownMenu.Portal>
          </DropdownMenu.Root>
        )}
      </header>
      <NoticeStrip notice={notice} onDismiss={() => setNotice(null)} className={styles.notice} />

      <div className={supportStyles.thread} ref={scroll.containerRef} onScroll={scroll.onScroll}>
        {thread === null ? (
          <p className={styles.muted} role="status">
            Loading…
          </p>
        ) : thread.length === 0 ? (
          <p className={styles.muted}>No messages in this thread.</p>
        ) : (
          <ul className={supportStyles.entries} aria-label="Messages">
            {thread.map((m) => {
              const mine = m.sender === 'Administrator';
              const from = mine ? 'you' : entry?.employeeName || 'Employee';
              return (
                <ThreadEntry
                  key={m.id}
                  message={m}
                  mine={mine}
                  author={mine ? 'You' : entry?.employeeName || 'Employee'}
                  deletedNote={
                    <>
                      <Trash2 size={12} aria-hidden="true" /> Message deleted by administrator ·{' '}
                      {timeText(m.createdUtc)}
                    </>
                  }
                  fetchFile={loadAttachment}
                  actions={
                    mayDelete && (
                      <IconButton
                        label={`Delete message from ${from} sent ${dateTimeText(m.createdUtc)}`}
                        title="Delete message"
                        icon={<Trash2 size={14} />}
                        size="sm"
                        className={styles.deleteButton}
                        onClick={() => setDeletingMessage(m)}
                      />
                    )
                  }
                />
              );
            })}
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
      {(error ?? listError) && (
        <p role="alert" className={styles.pollError}>
          {error ?? listError}
        </p>
      )}

      <Composer
        placeholder="Type a reply…  (Enter to send, Shift+Enter for a new line)"
        label="Reply"
        send={send}
        fallback="Failed to send your reply."
        onSent={() => {
          scroll.noteSent();
          void load().then(onChanged);
        }}
      />

      <DestructiveActionDialog
        open={deletingMessage !== null}
        title="Delete message"
        confirmLabel="Delete message"
        facts={
          deletingMessage
            ? [
                { label: 'Conversation', value: name },
                {
                  label: 'Sent by',
                  value:
                    deletingMessage.sender === 'Administrator'
                      ? 'Administrator'
                      : entry?.employeeName || 'Employee',
                },
                { label: 'Sent', value: dateTimeText(deletingMessage.createdUtc) },
                ...(deletingMessage.hasAttachment ? [{ label: 'Attachment', value: 'Also deleted' }] : []),
              ]
            : []
        }
        description={
          <p>
            The message text{deletingMessage?.hasAttachment ? ' and its attachment are' : ' is'} permanently
            removed from this conversation for you and for the employee. A “Message deleted by administrator”
            note stays in its place, and the deletion is recorded in the audit log.
          </p>
        }
        onConfirm={async () => {
          if (!deletingMessage) return;
          await deleteSupportMessage(employeeId, deletingMessage.id);
          setDeletingMessage(null);
          await after(
            'Message deleted. Both you and the employee now see “Message deleted by administrator” in its place.',
          );
        }}
        onClose={() => setDeletingMessage(null)}
      />
      <DestructiveActionDialog
        open={deletingAll}
        title="Delete conversation"
        confirmLabel="Delete conversation"
        confirmPhrase={entry?.employeeName.trim() || 'DELETE'}
        facts={[
          { label: 'Employee', value: entry?.employeeName ?? '' },
          { label: 'Email', value: entry?.employeeEmail || '—' },
          { label: 'Messages', value: counts.messages.toLocaleString() },
          { label: 'Attachments', value: counts.attachments.toLocaleString() },
        ]}
        description={
          <p>
            Every message and attachment in this conversation is permanently deleted for you and for the
            employee — their portal shows the same result. One “Conversation deleted by administrator” marker
            remains, and the deletion is recorded in the audit log. This cannot be undone.
          </p>
        }
        onConfirm={async () => {
          const result = await deleteSupportConversation(employeeId);
          setDeletingAll(false);
          await after(conversationDeletedNotice(result));
        }}
        onClose={() => setDeletingAll(false)}
      />
    </section>
  );
}
