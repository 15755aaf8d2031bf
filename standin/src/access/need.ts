// What a route asks of its caller, declared beside its path and enforced by the access hook before the
// handler runs. A route that declares nothing is refused, so a new route cannot forget.
import type { Role } from '../auth/tokens.ts';
import type { Capability, Tab } from '../admin/read.ts';

export interface AdminNeed {
  kind: 'admin';
  /** The tab whose level gates the route; null for calls every signed-in administrator makes. */
  tab: Tab | null;
  /** Writes need the tab at ReadWrite; reads need it above None. */
  write: boolean;
  /** Only these roles pass; null for every role. */
  roles: readonly Role[] | null;
  /** A data permission the caller must hold. */
  capability: Capability | null;
  /**
   * The route changes something that reaches machines of every organisation (a global setting): an
   * administrator bound to one organisation may not make it.
   */
  orgWide: boolean;
  /** Reachable while a password change or a second-factor set-up is pending (own record, the change, MFA). */
  pending: boolean;
}

export type Need =
  | { kind: 'public' }
  | { kind: 'control' }
  | { kind: 'agent' }
  /** The monitor hub's negotiation: an administrator or an agent, the token in the header or the query. */
  | { kind: 'hub' }
  | { kind: 'employee'; pending: boolean }
  | AdminNeed;

declare module 'fastify' {
  interface FastifyContextConfig {
    access?: Need;
  }
}

export const MANAGERS: readonly Role[] = ['SuperAdministrator', 'Administrator'];
export const SUPER_ONLY: readonly Role[] = ['SuperAdministrator'];

/** Route options that declare a need: `app.get(path, access(need), handler)`. */
export function access(need: Need): { config: { access: Need } } {
  return { config: { access: need } };
}

/** No caller needed: sign-in, the provider page, agent enrolment by its one-time token. */
export const PUBLIC: Need = { kind: 'public' };
/** The control API under /__sim/ (its own switch guards it). */
export const CONTROL: Need = { kind: 'control' };
/** A simulated agent with its machine's agent token. */
export const AGENT: Need = { kind: 'agent' };
export const HUB: Need = { kind: 'hub' };

export function employeeSession(options: { pending?: boolean } = {}): Need {
  return { kind: 'employee', pending: options.pending ?? false };
}

export function signedIn(
  options: {
    tab?: Tab;
    write?: boolean;
    roles?: readonly Role[];
    capability?: Capability;
    orgWide?: boolean;
    pending?: boolean;
  } = {},
): AdminNeed {
  return {
    kind: 'admin',
    tab: options.tab ?? null,
    write: options.write ?? false,
    roles: options.roles ?? null,
    capability: options.capability ?? null,
    orgWide: options.orgWide ?? false,
    pending: options.pending ?? false,
  };
}

/** A read of a tab's page. */
export function reads(
  tab: Tab,
  extra: Omit<Parameters<typeof signedIn>[0], 'tab' | 'write'> = {},
): AdminNeed {
  return signedIn({ ...extra, tab });
}

/** A change made from a tab's page. */
export function writes(
  tab: Tab,
  extra: Omit<Parameters<typeof signedIn>[0], 'tab' | 'write'> = {},
): AdminNeed {
  return signedIn({ ...extra, tab, write: true });
}
