// One icon per section, shared by the sidebar and the page titles.
import {
  Activity,
  Camera,
  ChartColumn,
  LayoutDashboard,
  MessageSquare,
  MonitorPlay,
  Server,
  Settings,
  ShieldCheck,
  ShieldHalf,
  SlidersHorizontal,
  UserCog,
  Users,
  Video,
} from 'lucide-react';
import type { LucideIcon } from 'lucide-react';
import type { SectionId } from './sections';

export const SECTION_ICONS: Readonly<Record<SectionId, LucideIcon>> = {
  dashboard: LayoutDashboard,
  live: MonitorPlay,
  vms: Server,
  employees: Users,
  messages: MessageSquare,
  recordings: Video,
  screenshots: Camera,
  security: ShieldCheck,
  logs: Activity,
  analytics: ChartColumn,
  admins: UserCog,
  policies: SlidersHorizontal,
  tolvane: ShieldHalf,
  settings: Settings,
};
