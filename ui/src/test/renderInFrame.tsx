// Renders a page or frame part inside the console frame's providers, with a complete typed value for
// every frame hook: the defaults describe a quiet, signed-in Super Administrator with no machines.
//
//   const { frame } = renderInFrame(<VirtualMachinesPage />, { estate: { rows }, session: { role: 'Administrator' } });
//   expect(frame.estate.refresh).toHaveBeenCalled();

import { render, type RenderResult } from '@testing-library/react';
import { Tooltip } from 'radix-ui';
import type { ReactElement, ReactNode } from 'react';
import { vi } from 'vitest';
import {
  AttentionContext,
  CapabilityContext,
  EstateContext,
  EstateLoadContext,
  LiveContext,
  NavigationContext,
  SessionContext,
  type Attention,
  type CapabilityState,
  type Estate,
  type FrameSession,
  type LiveState,
  type Navigation,
} from '../frame/hooks';
import type { OwnAdministratorRecord } from '../session/types';

export interface FrameValues {
  session: FrameSession;
  estate: Estate;
  live: LiveState;
  attention: Attention;
  navigation: Navigation;
  access: CapabilityState;
}

export type FrameOverrides = { [K in keyof FrameValues]?: Partial<FrameValues[K]> };

export function ownRecord(over: Partial<OwnAdministratorRecord> = {}): OwnAdministratorRecord {
  return {
    id: 'a1',
    displayName: 'Ada Lovelace',
    email: 'ada@orvalis.test',
    role: 'SuperAdministrator',
    status: 'Active',
    organizationId: null,
    lastLoginUtc: null,
    avatarUrl: null,
    createdUtc: '2026-01-01T00:00:00Z',
    canExportLogs: true,
    ...over,
  };
}

export function frameValues(over: FrameOverrides = {}): FrameValues {
  return {
    session: {
      role: 'SuperAdministrator',
      me: ownRecord(),
      setOwnRecord: vi.fn(),
      signOut: vi.fn(async () => {}),
      ...over.session,
    },
    estate: {
      rows: [],
      loading: false,
      error: null,
      progress: null,
      refresh: vi.fn(async () => {}),
      updateRows: vi.fn(),
      openStreamWindow: vi.fn(),
      ...over.estate,
    },
    live: {
      liveStatus: 'live',
      breakState: {},
      breakToasts: [],
      dismissBreakToast: vi.fn(),
      reconnectCounter: 0,
      reconnect: vi.fn(),
      ...over.live,
    },
    attention: {
      lockedWorkstations: [],
      maintenance: [],
      pendingInstalls: [],
      refreshPendingInstalls: vi.fn(),
      posture: null,
      tolvaneEnabled: false,
      ...over.attention,
    },
    navigation: {
      section: 'dashboard',
      allowedSections: ['dashboard'],
      goToSection: vi.fn(),
      searchText: '',
      setSearchText: vi.fn(),
      ...over.navigation,
    },
    access: {
      tabPermissions: [],
      capabilities: { has: () => false, loaded: true },
      invalidateCapabilities: vi.fn(),
      ...over.access,
    },
  };
}

export function FrameTestProviders({
  values,
  children,
}: {
  values: FrameValues;
  children: ReactNode;
}): ReactElement {
  return (
    <Tooltip.Provider>
      <SessionContext.Provider value={values.session}>
        <CapabilityContext.Provider value={values.access}>
          <EstateContext.Provider value={values.estate}>
            <EstateLoadContext.Provider value={values.estate}>
              <LiveContext.Provider value={values.live}>
                <AttentionContext.Provider value={values.attention}>
                  <NavigationContext.Provider value={values.navigation}>
                    {children}
                  </NavigationContext.Provider>
                </AttentionContext.Provider>
              </LiveContext.Provider>
            </EstateLoadContext.Provider>
          </EstateContext.Provider>
        </CapabilityContext.Provider>
      </SessionContext.Provider>
    </Tooltip.Provider>
  );
}

export function renderInFrame(
  ui: ReactElement,
  over: FrameOverrides = {},
): RenderResult & { frame: FrameValues } {
  const frame = frameValues(over);
  const view = render(<FrameTestProviders values={frame}>{ui}</FrameTestProviders>);
  return { ...view, frame };
}
