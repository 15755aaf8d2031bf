// The administrator sign-in page's introduction: headline, what the product does, and a picture
// of the dashboard with example figures (decorative, not interactive).
import { Activity, Lightbulb, ShieldCheck } from 'lucide-react';
import type { ReactElement } from 'react';
import styles from './Hero.module.css';

const BENEFITS = [
  {
    icon: Activity,
    title: 'Live Monitoring',
    text: 'Understand team activity and operational status in real time.',
  },
  {
    icon: Lightbulb,
    title: 'Smart Insights',
    text: 'Turn activity data into useful productivity and management insights.',
  },
  {
    icon: ShieldCheck,
    title: 'Secure Workspace',
    text: 'Keep organizational monitoring, controls and team information protected.',
  },
];

const PREVIEW_LABEL =
  'Preview of the Orvalis dashboard with example figures: 24 active members, 186 tasks completed and 72% focus time this week, a productivity trend and team status.';

function Preview(): ReactElement {
  return (
    <div className={styles.preview} role="img" aria-label={PREVIEW_LABEL}>
      <div className={styles.previewInner} aria-hidden="true">
        <div className={styles.figures}>
          <div className={styles.figure}>
            <strong>24</strong>
            <span>Active members</span>
          </div>
          <div className={styles.figure}>
            <strong>186</strong>
            <span>Tasks completed</span>
          </div>
          <div className={styles.figure}>
            <strong>72%</strong>
            <span>Focus time this week</span>
          </div>
        </div>
        <div className={styles.chartRow}>
          <svg className={styles.chart} viewBox="0 0 240 80" preserveAspectRatio="none">
            <defs>
              <linearGradient id="hero-trend" x1="0" y1="0" x2="0" y2="1">
                <stop offset="0" stopColor="currentColor" stopOpacity="0.35" />
                <stop offset="1" stopColor="currentColor" stopOpacity="0" />
              </linearGradient>
            </defs>
            <path
              d="M0 62 L30 55 L60 58 L90 40 L120 44 L150 28 L180 32 L210 16 L240 20 L240 80 L0 80 Z"
              fill="url(#hero-trend)"
            />
            <path
              d="M0 62 L30 55 L60 58 L90 40 L120 44 L150 28 L180 32 L210 16 L240 20"
              fill="none"
              stroke="currentColor"
              strokeWidth="2.5"
              strokeLinejoin="round"
            />
          </svg>
          <ul className={styles.team}>
            <li>
              <i className={styles.on} /> Online
            </li>
            <li>
              <i className={styles.on} /> Online
            </li>
            <li>
              <i className={styles.away} /> On break
            </li>
            <li>
              <i className={styles.off} /> Offline
            </li>
          </ul>
        </div>
        <div className={styles.slab}>
          <span>Better teams.</span>
          <span>Brighter tomorrow.</span>
        </div>
      </div>
    </div>
  );
}

export function Hero(): ReactElement {
  return (
    <div className={styles.hero}>
      <h1 className={styles.headline}>
        See clearly. <span className={styles.gradient}>Lead confidently.</span>
      </h1>
      <p className={`${styles.intro} ${styles.wide}`}>
        Orvalis gives organizations one intelligent workspace to understand team activity, improve
        productivity, manage distributed work and make better operational decisions.
      </p>
      <p className={`${styles.intro} ${styles.narrow}`}>
        One intelligent workspace for visible, productive teams.
      </p>
      <ul className={styles.benefits} aria-label="What Orvalis does">
        {BENEFITS.map(({ icon: Icon, title, text }) => (
          <li key={title} className={styles.benefit}>
            <span className={styles.benefitIcon} aria-hidden="true">
              <Icon size={18} />
            </span>
            <span>
              <strong>{title}</strong>
              <span className={styles.benefitText}>{text}</span>
            </span>
          </li>
        ))}
      </ul>
      <Preview />
    </div>
  );
}
