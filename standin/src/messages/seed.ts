import type { AppContext } from '../context.ts';
import { getEmployee } from '../employees/store.ts';
import { addMessage, markRead, type Sender } from './store.ts';

const THREADS: { employeeId: string; lines: [Sender, string, number][]; readByAdmin: boolean }[] = [
  {
    employeeId: 'emp-1',
    readByAdmin: true,
    lines: [
      ['Employee', 'Hi, my second monitor stopped showing up after the update this morning.', 190],
      ['Administrator', 'Thanks Jane, we pushed a display driver fix. Could you restart once?', 170],
      ['Employee', 'That fixed it 👍', 150],
    ],
  },
  {
    employeeId: 'emp-3',
    readByAdmin: false,
    lines: [
      ['Employee', 'Could I get access to the shared design drive?\nThe old link no longer works.', 35],
    ],
  },
];

/** A couple of conversations so the Messages page has something to show. */
export function seedMessages(ctx: AppContext): void {
  const now = Date.now();
  for (const thread of THREADS) {
    if (!getEmployee(ctx.db, thread.employeeId)) continue;
    for (const [sender, body, minutesAgo] of thread.lines) {
      addMessage(ctx.db, thread.employeeId, sender, body, null, null, new Date(now - minutesAgo * 60_000));
    }
    markRead(ctx.db, thread.employeeId, 'Employee');
    if (thread.readByAdmin) markRead(ctx.db, thread.employeeId, 'Administrator');
  }
}

/** What a demo employee writes now and then while the simulation runs. */
export const DEMO_LINES = [
  'Quick question: is the VPN down for anyone else?',
  'Thanks for the help earlier!',
  'My laptop fan is really loud today, should I worry?',
  'Can you extend my break today? I have a doctor appointment.',
  'The build server seems slow again ☕',
  'Where can I find the new expense policy?',
];
