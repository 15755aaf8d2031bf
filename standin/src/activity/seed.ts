// Demo activity: eight days of working hours per machine, with a few task screenshots.

import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { seededId, seededRandom } from '../seed/random.ts';
import { insertRule, insertSample } from './store.ts';

interface App {
  name: string;
  url?: string;
  title: string;
  task?: string;
}

const APPS: App[] = [
  { name: 'devenv', title: 'Orders.sln - Microsoft Visual Studio', task: 'Order export fix' },
  { name: 'Code', title: 'invoice.ts - billing - Visual Studio Code', task: 'Invoice totals' },
  {
    name: 'chrome',
    url: 'https://github.com/orvalis/billing/pull/42',
    title: 'Pull request #42 · billing',
    task: 'Code review',
  },
  { name: 'chrome', url: 'https://docs.example.com/handbook', title: 'Team handbook' },
  { name: 'OUTLOOK', title: 'Inbox - Outlook' },
  { name: 'Teams', title: 'Daily stand-up | Microsoft Teams' },
  { name: 'EXCEL', title: 'Q3 forecast.xlsx - Excel', task: 'Forecast update' },
  { name: 'chrome', url: 'https://www.youtube.com/watch?v=abc', title: 'Music mix - YouTube' },
  { name: 'steam', title: 'Steam' },
  { name: 'explorer', title: 'Downloads' },
  { name: 'notepad', title: 'notes.txt - Notepad' },
];

const DAYS = 8;
const SAMPLES_PER_DAY = 24;

export function seedActivity(ctx: AppContext, now = new Date()): void {
  const rules = [
    { field: 'Application', pattern: 'devenv', category: 'Productive', priority: 10 },
    { field: 'Application', pattern: 'Code', category: 'Productive', priority: 10 },
    { field: 'Application', pattern: 'EXCEL', category: 'Productive', priority: 20 },
    { field: 'WindowTitle', pattern: 'Pull request', category: 'Productive', priority: 5 },
    { field: 'Application', pattern: 'OUTLOOK', category: 'Neutral', priority: 20 },
    { field: 'Application', pattern: 'Teams', category: 'Neutral', priority: 20 },
    { field: 'Url', pattern: 'youtube.com', category: 'Unproductive', priority: 5 },
    { field: 'Application', pattern: 'steam', category: 'Unproductive', priority: 10 },
  ] as const;
  for (const rule of rules) insertRule(ctx.db, rule);

  const random = seededRandom(20_260_301);
  const vms = allVms(ctx.db);
  ctx.db.transaction(() => {
    for (const vm of vms) {
      for (let day = 0; day < DAYS; day++) {
        const dayStart = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() - day, 8);
        for (let i = 0; i < SAMPLES_PER_DAY; i++) {
          const captured = dayStart + i * 20 * 60_000 + Math.floor(random() * 600_000);
          if (captured > now.getTime()) break;
          const app = APPS[Math.floor(random() * APPS.length)]!;
          insertSample(ctx.db, {
            vm_id: vm.id,
            captured_utc: new Date(captured).toISOString(),
            application_name: app.name,
            url: app.url ?? null,
            window_title: app.title,
            task_label: app.task ?? null,
            duration_seconds: 60 + Math.floor(random() * 1140),
            screenshot_ref: app.task && random() < 0.3 ? `shot-${seededId(random)}` : null,
          });
        }
      }
    }
  })();
}
