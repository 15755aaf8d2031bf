// The deletion job banner: reads a background deletion at once and every 2 s, shows its progress, and
// reports the finished job once. A job that cannot be read any more turns into an error with "Refresh".
//   <JobBanner jobId={jobId} onFinished={(job) => …} onRefresh={() => …} />
import { useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { CircleAlert, RefreshCw } from 'lucide-react';
import { Button } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import { usePoller } from '../kit/usePoller';
import { loadDeletionJob } from './api';
import {
  JOB_POLL_MS,
  JOB_POLL_START,
  afterJobRead,
  afterJobReadFailure,
  jobLine,
  jobPercent,
  type JobPollState,
} from './jobPoll';
import type { DeletionJob } from './types';
import styles from './Media.module.css';

export interface JobBannerProps {
  jobId: string;
  onFinished: (job: DeletionJob) => void;
  /** After the banner gave up reading the job: the list reloads and the banner goes. */
  onRefresh: () => void;
  load?: (jobId: string) => Promise<DeletionJob>;
}

export function JobBanner({
  jobId,
  onFinished,
  onRefresh,
  load = loadDeletionJob,
}: JobBannerProps): ReactElement {
  const [state, setState] = useState<JobPollState>(JOB_POLL_START);
  const reported = useRef(false);
  const finished = useRef(onFinished);
  useEffect(() => {
    finished.current = onFinished;
  });

  usePoller(
    () =>
      load(jobId).then(
        (job) => setState((s) => afterJobRead(s, job)),
        (error: unknown) => setState((s) => afterJobReadFailure(s, error)),
      ),
    JOB_POLL_MS,
    { enabled: state.end === null },
  );

  useEffect(() => {
    if (state.end?.kind === 'finished' && !reported.current) {
      reported.current = true;
      finished.current(state.end.job);
    }
  }, [state.end]);

  if (state.end?.kind === 'unreadable') {
    return (
      <div role="alert" className={[styles.jobBanner, styles.jobFailed].join(' ')}>
        <CircleAlert size={18} aria-hidden="true" className={styles.jobIcon} />
        <span className={styles.jobText}>{state.end.message}</span>
        <Button size="sm" icon={<RefreshCw size={14} />} onClick={onRefresh}>
          Refresh
        </Button>
      </div>
    );
  }

  const percent = jobPercent(state.job);
  return (
    <div role="status" className={styles.jobBanner} aria-label="Background deletion">
      <div className={styles.jobHead}>
        <Spinner size={16} />
        <strong>Deleting in the background</strong>
        <span>{jobLine(state.job)}</span>
      </div>
      <div
        className={styles.progress}
        role="progressbar"
        aria-label="Deletion progress"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
      >
        <div className={styles.progressFill} style={{ width: `${percent}%` }} />
      </div>
      <span className={styles.muted}>You can keep working; this page refreshes when it finishes.</span>
    </div>
  );
}
