import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { HubConnectionBuilder, LogLevel, type HubConnection } from '@microsoft/signalr';
import type { FastifyInstance } from 'fastify';
import type { AddressInfo } from 'node:net';
import { AREAS } from '../app.ts';
import { buildService } from '../build.ts';
import type { Area } from '../context.ts';
import { ADMIN, PASSWORD, postJson, type Json } from '../testing/server.ts';
import { vmIdByIndex } from '../workstations/seed.ts';

// A small area of its own: one method for everyone, one for administrators only that sends an event
// to every connection of the event's audience, which is the agents only.
const probe: Area = {
  name: 'probe',
  hub: {
    methods: {
      WhoAmI: { callers: ['admin', 'agent'], handle: (c) => c.principal },
      PokeAgents: {
        callers: ['admin'],
        handle: (_c, args) => app.standin.hub.broadcast('Poke', [args[0]]),
      },
    },
    events: { Poke: ['agent'] },
  },
};

let app: FastifyInstance;
let url: string;
const open: HubConnection[] = [];

beforeAll(async () => {
  app = await buildService([...AREAS, probe], {
    passwordHashCost: 1024,
    control: true,
    demoPassword: PASSWORD,
  });
  await app.listen({ port: 0, host: '127.0.0.1' });
  url = `http://127.0.0.1:${(app.server.address() as AddressInfo).port}`;
});
afterAll(async () => {
  await Promise.all(open.map((c) => c.stop()));
  await app.close();
});

function hub(token: string): HubConnection {
  const c = new HubConnectionBuilder()
    .withUrl(`${url}/hubs/monitor`, { accessTokenFactory: () => token })
    .configureLogging(LogLevel.None)
    .build();
  open.push(c);
  return c;
}

async function adminToken(): Promise<string> {
  const res = await postJson(`${url}/api/auth/login`, { email: ADMIN.super, password: PASSWORD });
  return ((await res.json()) as Json).accessToken;
}

async function agentToken(vmId: string): Promise<string> {
  return ((await (await postJson(`${url}/__sim/agents/${vmId}/token`)).json()) as Json).token;
}

describe('hub methods and events of the areas', () => {
  it('tells administrators from agents: who may call what, and who receives which event', async () => {
    const vmId = vmIdByIndex(app.standin, 0);
    const agent = hub(await agentToken(vmId));
    const admin = hub(await adminToken());
    await agent.start();
    await admin.start();

    expect(await agent.invoke('WhoAmI')).toEqual({ kind: 'agent', vmId });
    expect(await admin.invoke('WhoAmI')).toMatchObject({ kind: 'admin', adminId: 'adm-super' });
    await expect(agent.invoke('PokeAgents', 'x')).rejects.toThrow(/Unknown hub method 'PokeAgents'/);

    const poked = new Promise((resolve) => agent.on('Poke', resolve));
    const adminHeard: string[] = [];
    admin.on('Poke', () => adminHeard.push('Poke'));
    agent.on('VmStatusChanged', () => adminHeard.push('agent got VmStatusChanged'));
    expect(await admin.invoke('PokeAgents', 'hello')).toBe(1);
    expect(await poked).toBe('hello');

    // An administrators' event goes past the agent, even about its own machine.
    const status = new Promise((resolve) => admin.on('VmStatusChanged', resolve));
    await postJson(`${url}/__sim/vms/${vmId}/status`, { status: 'Reconnecting' });
    await status;
    expect(adminHeard).toEqual([]);

    const listed = (await (await fetch(`${url}/__sim/hub/connections`)).json()) as Json[];
    expect(listed.filter((c) => c.kind === 'agent')).toEqual([
      { connectionId: expect.any(String), kind: 'agent', vmId },
    ]);
  });

  it('refuses unknown and replaced agent tokens, and cuts off the agent whose token was replaced', async () => {
    const vmId = vmIdByIndex(app.standin, 1);
    const first = await agentToken(vmId);
    const agent = hub(first);
    await agent.start();
    const closed = new Promise<Error | undefined>((resolve) => agent.onclose(resolve));
    await agentToken(vmId);
    expect((await closed)?.message).toMatch(/The agent token was replaced/);
    await expect(hub(first).start()).rejects.toThrow(/401/);
    await expect(hub('agt_not-a-token').start()).rejects.toThrow(/401/);
  });

  it('refuses two areas that claim the same method or event', async () => {
    const twice: Area = { name: 'twice', hub: { events: { VmStatusChanged: ['admin'] } } };
    await expect(buildService([...AREAS, twice], { passwordHashCost: 1024 })).rejects.toThrow(
      /hub event 'VmStatusChanged' of area twice is already sent by workstations/,
    );
  });
});
