import type { Area } from '../context.ts';
import { messageRoutes } from './routes.ts';
import { seedMessages } from './seed.ts';
import { messageMigrations } from './store.ts';

/** Support conversations between administrators and employees, with attachments and deletion markers. */
export const messagesArea: Area = {
  name: 'messages',
  migrations: messageMigrations,
  seed: seedMessages,
  routes: messageRoutes,
};
