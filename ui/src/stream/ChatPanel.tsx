// Text chat with the employee. A message whose send fails goes back into the box, so nothing typed is lost.
import { MessageSquare, Send, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { KeyboardEvent, ReactElement } from 'react';
import { chatButtonLabel, type ChatMessage } from './texts';
import styles from './ChatPanel.module.css';

export interface ChatPanelProps {
  open: boolean;
  messages: readonly ChatMessage[];
  unread: number;
  error: string | null;
  connected: boolean;
  onOpen(): void;
  onClose(): void;
  /** Rejects when the message did not go out. */
  onSend(text: string): Promise<void>;
}

export function ChatPanel(props: ChatPanelProps): ReactElement {
  const { open, messages, unread, error, connected, onOpen, onClose, onSend } = props;
  const [text, setText] = useState('');
  const listRef = useRef<HTMLOListElement | null>(null);

  useEffect(() => {
    const list = listRef.current;
    if (list) list.scrollTop = list.scrollHeight;
  }, [messages, open]);

  if (!open) {
    return (
      <button type="button" className={styles.opener} aria-label={chatButtonLabel(unread)} onClick={onOpen}>
        <MessageSquare size={16} aria-hidden="true" /> Chat
        {unread > 0 && (
          <span className={styles.unread} aria-hidden="true">
            {unread}
          </span>
        )}
      </button>
    );
  }

  const send = (): void => {
    const typed = text;
    const trimmed = typed.trim();
    if (!trimmed || !connected) return;
    setText('');
    onSend(trimmed).catch(() => {
      // Back into the box, ahead of anything typed since.
      setText((now) => (now ? `${typed}\n${now}` : typed));
    });
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>): void => {
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      send();
    }
  };

  return (
    <section className={styles.panel} aria-label="Chat with employee">
      <header className={styles.header}>
        <h2 className={styles.title}>Chat with employee</h2>
        <button type="button" className={styles.close} aria-label="Close chat" onClick={onClose}>
          <X size={16} aria-hidden="true" />
        </button>
      </header>
      {messages.length === 0 ? (
        <p className={styles.empty}>
          No messages yet. The employee sees a chat window on their machine — anything you send appears there,
          and their replies show up here.
        </p>
      ) : (
        <ol ref={listRef} className={styles.list} aria-label="Messages">
          {messages.map((m) => (
            <li key={m.id} className={m.from === 'operator' ? styles.operator : styles.employee}>
              {m.text}
            </li>
          ))}
        </ol>
      )}
      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
      <div className={styles.compose}>
        <textarea
          className={styles.input}
          rows={2}
          aria-label="Message to employee"
          placeholder={connected ? 'Type a message…' : 'Waiting for the stream…'}
          disabled={!connected}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={onKeyDown}
        />
        <button
          type="button"
          className={styles.send}
          aria-label="Send message"
          disabled={!connected || text.trim() === ''}
          onClick={send}
        >
          <Send size={16} aria-hidden="true" />
        </button>
      </div>
    </section>
  );
}
