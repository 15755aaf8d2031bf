// The drawer's Report tab: a day picker (today where the viewer is, no later day), the machine's report
// of that day or an empty state (404 means none), and generate / regenerate.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { FileText } from 'lucide-react';
import { Button } from '../kit/Button';
import { failureText } from '../kit/failure';
import { Spinner } from '../kit/Spinner';
import { useRequestGuard } from '../kit/useRequestGuard';
import { generateDailyReport, loadDailyReport } from './api';
import { DailyReportView } from './DailyReportView';
import type { DrawerPanelProps } from './drawerPanels';
import { localDateText } from './reportTexts';
import type { DailyReport } from './types';
import styles from './ReportTab.module.css';

const DAY = /^\d{4}-\d{2}-\d{2}$/;

export function ReportTab({ vmId }: Pick<DrawerPanelProps, 'vmId'>): ReactElement {
  const [today] = useState(() => localDateText());
  const [day, setDay] = useState(today);
  const [report, setReport] = useState<DailyReport | null>(null);
  const [loading, setLoading] = useState(true);
  const [readFailed, setReadFailed] = useState(false);
  const [generating, setGenerating] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const guard = useRequestGuard();

  useEffect(() => {
    const ticket = guard.begin();
    setLoading(true);
    setError(null);
    setReadFailed(false);
    // The report on show belongs to the previous choice: it must not stand under the new one.
    setReport(null);
    loadDailyReport(vmId, day).then(
      (found) => {
        if (!ticket.isCurrent()) return;
        setReport(found);
        setLoading(false);
      },
      (caught: unknown) => {
        if (!ticket.isCurrent()) return;
        setError(failureText(caught, 'Failed to load the report.'));
        setReadFailed(true);
        setLoading(false);
      },
    );
  }, [guard, vmId, day]);

  const generate = async (): Promise<void> => {
    const ticket = guard.begin();
    setGenerating(true);
    setError(null);
    try {
      const fresh = await generateDailyReport(vmId, day);
      if (ticket.isCurrent()) {
        setReport(fresh);
        setReadFailed(false);
      }
    } catch (caught) {
      if (ticket.isCurrent()) setError(failureText(caught, 'Failed to generate the report.'));
    } finally {
      setGenerating(false);
    }
  };

  return (
    <div className={styles.tab}>
      <div className={styles.toolbar}>
        <label className={styles.dayLabel}>
          DAY
          <input
            type="date"
            className={styles.dayInput}
            value={day}
            max={today}
            onChange={(e) => {
              const next = e.target.value;
              // A half-typed, cleared or later date keeps the day on show.
              if (DAY.test(next) && next <= today) setDay(next);
            }}
          />
        </label>
        <Button
          variant="primary"
          size="sm"
          icon={<FileText size={14} />}
          busy={generating}
          busyLabel="Generating…"
          disabled={loading}
          onClick={() => void generate()}
        >
          {report ? 'Regenerate' : 'Generate report'}
        </Button>
      </div>

      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}

      {loading ? (
        <p className={styles.muted}>
          <Spinner size={14} label="Loading the report" />
        </p>
      ) : report ? (
        <DailyReportView report={report} />
      ) : readFailed ? null : (
        <div className={styles.empty}>
          <p className={styles.emptyTitle}>No report for this day yet</p>
          <p className={styles.muted}>Generate one to summarise the employee&apos;s apps, sites and tasks.</p>
        </div>
      )}
    </div>
  );
}
