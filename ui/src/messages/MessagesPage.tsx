// The Messages page: one support conversation per employee account, answered by administrators.
import { useCallback, useState } from 'react';
import type { ReactElement } from 'react';
import { failureText } from '../kit/failure';
import { usePoller } from '../kit/usePoller';
import { useRequestGuard } from '../kit/useRequestGuard';
import { ApiError } from '../service/errors';
import type { ConversationEntry } from '../support/types';
import { loadConversations } from './api';
import { ConversationList } from './ConversationList';
import { ThreadPane } from './ThreadPane';
import styles from './Messages.module.css';

export const LIST_POLL_MS = 8000;

export function MessagesPage(): ReactElement {
  const guard = useRequestGuard();
  const [list, setList] = useState<ConversationEntry[] | null>(null);
  const [forbidden, setForbidden] = useState(false);
  const [listError, setListError] = useState<string | null>(null);
  const [openId, setOpenId] = useState<string | null>(null);

  const loadList = useCallback(async (): Promise<void> => {
    const ticket = guard.begin();
    try {
      const next = await loadConversations();
      if (!ticket.isCurrent()) return;
      setList(next);
      setForbidden(false);
      setListError(null);
      setOpenId((open) => open ?? next[0]?.employeeId ?? null);
    } catch (caught) {
      if (!ticket.isCurrent()) return;
      if (caught instanceof ApiError && caught.status === 403) setForbidden(true);
      else setListError(failureText(caught, 'Failed to load messages.'));
    }
  }, [guard]);

  usePoller(loadList, LIST_POLL_MS);
  const reloadList = useCallback(() => void loadList(), [loadList]);

  return (
    <div className={styles.page}>
      <h1 className={styles.title}>Messages</h1>
      {forbidden ? (
        <p className={styles.forbidden}>Employee messages are visible to super administrators only.</p>
      ) : (
        <div className={styles.columns}>
          <ConversationList list={list} openId={openId} onOpen={setOpenId} />
          <ThreadPane
            key={openId ?? 'none'}
            entry={list?.find((c) => c.employeeId === openId) ?? null}
            employeeId={openId}
            listError={listError}
            onChanged={reloadList}
          />
        </div>
      )}
    </div>
  );
}
