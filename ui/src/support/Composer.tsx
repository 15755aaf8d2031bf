// The message composer of both sides: text, chosen files as chips, the emoji palette, Enter to send.
import { forwardRef, useRef, useState } from 'react';
import type { KeyboardEvent, ReactElement } from 'react';
import { Popover } from 'radix-ui';
import { Paperclip, Send, Smile, X } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { failureText } from '../kit/failure';
import { attachmentSizeText } from './attachments';
import { EMOJI_PALETTE } from './emoji';
import { hasSomethingToSend, sendOutgoing } from './sending';
import styles from './Support.module.css';

export interface ComposerProps {
  placeholder: string;
  /** The text field's name for assistive technology. */
  label: string;
  /** No conversation to send to: nothing is sent. */
  disabled?: boolean;
  /** Sends one message (the text, a file or both). */
  send: (body: string, file: File | null) => Promise<unknown>;
  /** After a send that went through, at least in part. */
  onSent: () => void;
  /** The error's fallback text. */
  fallback: string;
}

export const Composer = forwardRef<HTMLTextAreaElement, ComposerProps>(function Composer(
  { placeholder, label, disabled = false, send, onSent, fallback },
  ref,
): ReactElement {
  const [text, setText] = useState('');
  const [files, setFiles] = useState<File[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [emojiOpen, setEmojiOpen] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  const ready = !busy && !disabled && hasSomethingToSend({ text, files });

  async function submit(): Promise<void> {
    if (!ready) return;
    setBusy(true);
    setError(null);
    const sentText = text;
    let anySent = false;
    const outcome = await sendOutgoing({ text, files }, async (body, file) => {
      await send(body, file);
      anySent = true;
    });
    // Text typed while sending stays; what went through leaves the composer.
    setText((now) => (now === sentText ? outcome.left.text : now));
    setFiles([...outcome.left.files]);
    if (outcome.error !== null) setError(failureText(outcome.error, fallback));
    setBusy(false);
    if (anySent) onSent();
  }

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>): void => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void submit();
    }
  };

  return (
    <div className={styles.composer}>
      {error && (
        <p role="alert" className={styles.composerError}>
          {error}
        </p>
      )}
      {files.length > 0 && (
        <ul className={styles.chips} aria-label="Files to send">
          {files.map((file, i) => (
            <li key={`${file.name}-${i}`} className={styles.chip}>
              <Paperclip size={14} aria-hidden="true" />
              <span className={styles.chipName}>{file.name}</span>
              <span className={styles.chipSize}>{attachmentSizeText(file.size)}</span>
              <IconButton
                label="Remove file"
                icon={<X size={14} />}
                size="sm"
                disabled={busy}
                onClick={() => setFiles((list) => list.filter((_, j) => j !== i))}
              />
            </li>
          ))}
        </ul>
      )}
      <div className={styles.composerRow}>
        <input
          ref={chooser}
          type="file"
          multiple
          hidden
          aria-hidden="true"
          tabIndex={-1}
          data-testid="attach-input"
          onChange={(event) => {
            const chosen = Array.from(event.target.files ?? []);
            // Reset, so the same file can be chosen again.
            event.target.value = '';
            setFiles((list) => [...list, ...chosen]);
          }}
        />
        <IconButton
          label="Attach files"
          icon={<Paperclip size={18} />}
          disabled={busy}
          onClick={() => chooser.current?.click()}
        />
        <Popover.Root open={emojiOpen} onOpenChange={setEmojiOpen}>
          <Popover.Trigger asChild>
            <IconButton label="Insert emoji" icon={<Smile size={18} />} disabled={busy} />
          </Popover.Trigger>
          <Popover.Portal>
            <Popover.Content
              side="top"
              align="start"
              sideOffset={8}
              className={styles.palette}
              aria-label="Emoji"
            >
              {EMOJI_PALETTE.map((emoji) => (
                <button
                  key={emoji}
                  type="button"
                  className={styles.emoji}
                  aria-label={emoji}
                  onClick={() => {
                    setText((t) => t + emoji);
                    setEmojiOpen(false);
                  }}
                >
                  {emoji}
                </button>
              ))}
            </Popover.Content>
          </Popover.Portal>
        </Popover.Root>
        <textarea
          ref={ref}
          className={styles.textInput}
          aria-label={label}
          placeholder={placeholder}
          rows={1}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <Button
          variant="primary"
          icon={<Send size={16} />}
          busy={busy}
          busyLabel="Sending…"
          disabled={!ready}
          onClick={() => void submit()}
        >
          Send
        </Button>
      </div>
    </div>
  );
});
