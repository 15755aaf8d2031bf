// An attachment inside a message: a verified raster picture inline (a click opens it in a window), or
// a tile that downloads the file. Each side passes its own way of fetching the file.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { FileText, ImageOff } from 'lucide-react';
import { saveBlob } from '../kit/download';
import { attachmentSizeText, attachmentView, bareType, SIGNATURE_BYTES } from './attachments';
import type { SupportMessage } from './types';
import styles from './Support.module.css';

type PictureState =
  | { state: 'loading' }
  | { state: 'failed' }
  | { state: 'mismatch' }
  | { state: 'shown'; url: string; blob: Blob };

export type FetchAttachment = (messageId: string) => Promise<Blob>;

export interface MessageAttachmentProps {
  message: SupportMessage;
  fetchFile: FetchAttachment;
}

/** Offers the file for saving; as plain bytes, so that nothing opens it in a page on the way. */
function download(blob: Blob, name: string | null): void {
  saveBlob(new Blob([blob], { type: 'application/octet-stream' }), name || 'attachment');
}

export function MessageAttachment({ message, fetchFile }: MessageAttachmentProps): ReactElement {
  const [picture, setPicture] = useState<PictureState>({ state: 'loading' });
  const [attempt, setAttempt] = useState(0);
  const raster = attachmentView(message.attachmentContentType, null) === 'loadingImage';

  useEffect(() => {
    if (!raster) return undefined;
    let live = true;
    let url: string | null = null;
    setPicture({ state: 'loading' });
    fetchFile(message.id)
      .then(async (blob) => {
        const head = new Uint8Array(await blob.slice(0, SIGNATURE_BYTES).arrayBuffer());
        if (!live) return;
        if (attachmentView(message.attachmentContentType, head) !== 'image') {
          setPicture({ state: 'mismatch' });
          return;
        }
        // The picture keeps the type it was checked against, whatever the answer said.
        const typed = new Blob([blob], { type: bareType(message.attachmentContentType) });
        url = URL.createObjectURL(typed);
        setPicture({ state: 'shown', url, blob: typed });
      })
      .catch(() => live && setPicture({ state: 'failed' }));
    return () => {
      live = false;
      if (url) URL.revokeObjectURL(url);
    };
  }, [raster, fetchFile, message.id, message.attachmentContentType, attempt]);

  if (!raster || picture.state === 'mismatch') return <FileTile message={message} fetchFile={fetchFile} />;

  const size = attachmentSizeText(message.attachmentSizeBytes);
  const name = message.attachmentFileName || 'attachment';
  return (
    <div className={styles.picture}>
      {picture.state === 'loading' ? (
        <span className={styles.pictureState}>Loading image…</span>
      ) : picture.state === 'failed' ? (
        <button type="button" className={styles.pictureState} onClick={() => setAttempt((n) => n + 1)}>
          <ImageOff size={16} aria-hidden="true" /> Couldn&apos;t load image
        </button>
      ) : (
        <button
          type="button"
          className={styles.pictureButton}
          aria-label={`Open ${name}`}
          onClick={() => window.open(picture.url, '_blank', 'noopener')}
        >
          <img
            src={picture.url}
            alt={name}
            className={styles.pictureImage}
            onError={() => setPicture({ state: 'failed' })}
          />
        </button>
      )}
      <button
        type="button"
        className={styles.pictureLink}
        onClick={() => {
          if (picture.state === 'shown') download(picture.blob, name);
          else
            void fetchFile(message.id).then(
              (b) => download(b, name),
              () => setPicture({ state: 'failed' }),
            );
        }}
      >
        {name}
        {size && ` · ${size}`}
      </button>
    </div>
  );
}

function FileTile({ message, fetchFile }: MessageAttachmentProps): ReactElement {
  const [state, setState] = useState<'idle' | 'busy' | 'failed'>('idle');
  const size = attachmentSizeText(message.attachmentSizeBytes);

  const fetchAndSave = (): void => {
    if (state === 'busy') return;
    setState('busy');
    fetchFile(message.id).then(
      (blob) => {
        download(blob, message.attachmentFileName);
        setState('idle');
      },
      () => setState('failed'),
    );
  };

  return (
    <button type="button" className={styles.tile} onClick={fetchAndSave} aria-busy={state === 'busy'}>
      <FileText size={22} aria-hidden="true" className={styles.tileIcon} />
      <span className={styles.tileText}>
        <span className={styles.tileName}>{message.attachmentFileName || 'attachment'}</span>
        <span className={styles.tileHint}>
          {state === 'busy'
            ? 'Downloading…'
            : state === 'failed'
              ? "Couldn't download — tap to retry"
              : `${size} · tap to download`}
        </span>
      </span>
    </button>
  );
}
