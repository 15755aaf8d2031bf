// The Screen Recordings and Screenshots sections: title and line, the "Save to this computer" panel,
// the employees on the left and the chosen employee's recordings or screenshots on the right.
import { useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { useEstate, useNavigation } from '../frame/hooks';
import { SaveToComputerPanel } from '../archive/SaveToComputerPanel';
import type { WorkstationRow } from '../workstations/types';
import { EmptyState } from '../kit/EmptyState';
import { EmployeeColumn, matchesSearch } from './EmployeeColumn';
import { RecordingsList } from './RecordingsList';
import { ScreenshotsList } from './ScreenshotsList';
import styles from './Media.module.css';

interface MediaArchivePageProps {
  title: string;
  line: string;
  noneText: string;
  selectText: string;
  renderList: (row: WorkstationRow) => ReactElement;
}

function MediaArchivePage({
  title,
  line,
  noneText,
  selectText,
  renderList,
}: MediaArchivePageProps): ReactElement {
  const { rows } = useEstate();
  const { searchText } = useNavigation();
  const [chosenId, setChosenId] = useState<string | null>(null);
  const matching = useMemo(() => rows.filter((r) => matchesSearch(r, searchText)), [rows, searchText]);
  const selected = matching.find((r) => r.id === chosenId) ?? matching[0] ?? null;
  const searching = searchText.trim() !== '';

  return (
    <div className={styles.page}>
      <header>
        <h1 className={styles.title}>
          {title}
          {searching && (
            <span className={styles.results}>
              {' '}
              — {matching.length.toLocaleString()} result{matching.length === 1 ? '' : 's'}
            </span>
          )}
        </h1>
        <p className={styles.muted}>{line}</p>
      </header>
      <SaveToComputerPanel />
      {rows.length === 0 ? (
        <EmptyState title="No employees enrolled yet" text={noneText} />
      ) : (
        <div className={styles.columns}>
          <EmployeeColumn
            rows={matching}
            selectedId={selected?.id ?? null}
            onSelect={(r) => setChosenId(r.id)}
          />
          <div className={styles.detail}>
            {selected ? (
              <>
                <div className={styles.who}>
                  <span className={styles.whoAvatar} aria-hidden="true">
                    {selected.initials}
                  </span>
                  <div>
                    <h2 className={styles.whoName}>{selected.employee}</h2>
                    <span className={styles.muted}>
                      {selected.vm} · {selected.dept}
                    </span>
                  </div>
                </div>
                {/* A fresh list for each machine: nothing of the previous one carries over. */}
                <div key={selected.id}>{renderList(selected)}</div>
              </>
            ) : (
              <p className={styles.muted}>{selectText}</p>
            )}
          </div>
        </div>
      )}
    </div>
  );
}

export function ScreenRecordingsPage(): ReactElement {
  return (
    <MediaArchivePage
      title="Screen Recordings"
      line="Session recordings uploaded by each employee's agent (a new 5-minute clip after each one). Select an employee to review theirs."
      noneText="Recordings appear here once an enrolled machine uploads them."
      selectText="Select an employee to view recordings."
      renderList={(row) => <RecordingsList vmId={row.id} employee={row.employee} />}
    />
  );
}

export function ScreenshotsPage(): ReactElement {
  return (
    <MediaArchivePage
      title="Screenshots"
      line="Screenshots captured by each employee's agent (every second; an unchanged screen is not stored again). Select an employee to view theirs."
      noneText="Screenshots appear here once an enrolled machine captures them."
      selectText="Select an employee to view screenshots."
      renderList={(row) => <ScreenshotsList vmId={row.id} employee={row.employee} />}
    />
  );
}
