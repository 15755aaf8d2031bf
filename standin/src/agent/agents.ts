// The simulated agents: one per workstation that has been viewed, each a hub peer with its own agent
// token, sharing one headless browser for their sessions' media. Tests and demos steer them through
// /__sim/agents/{vmId}.

import { AgentBrowser, type AgentPages } from './browser.ts';
import { SimulatedAgent, type AgentRecord, type MachineFacts } from './peer.ts';

export type { AgentRecord, CallAnswer } from './peer.ts';

export interface FleetDeps {
  serviceUrl(): string;
  /** Issues the machine's agent token (replacing any earlier one); the service keeps only its digest. */
  enrol(vmId: string): string;
  facts(vmId: string): MachineFacts;
}

export class SimulatedAgents {
  readonly browser: AgentPages;
  private readonly records = new Map<string, AgentRecord>();
  private readonly agents = new Map<string, SimulatedAgent>();

  constructor(
    private readonly deps: FleetDeps,
    browser?: AgentPages,
    private readonly answerDelayMs = 300,
  ) {
    this.browser = browser ?? new AgentBrowser();
  }

  record(vmId: string): AgentRecord {
    let r = this.records.get(vmId);
    if (!r) {
      r = {
        callAnswer: 'accept',
        employeeMuted: false,
        inputs: [],
        chats: [],
        calls: [],
        talkTracks: 0,
        talkPackets: 0,
        peerStates: [],
      };
      this.records.set(vmId, r);
    }
    return r;
  }

  /** The machine's simulated agent, if one was started. */
  agent(vmId: string): SimulatedAgent | undefined {
    return this.agents.get(vmId);
  }

  /** Starts the browser and the machine's agent, connected to the hub; throws with the reason when either fails. */
  async ensure(vmId: string): Promise<void> {
    await this.browser.ready();
    let agent = this.agents.get(vmId);
    if (!agent) {
      agent = new SimulatedAgent(vmId, {
        serviceUrl: () => this.deps.serviceUrl(),
        enrol: () => this.deps.enrol(vmId),
        facts: () => this.deps.facts(vmId),
        pages: this.browser,
        record: this.record(vmId),
        answerDelayMs: this.answerDelayMs,
      });
      this.agents.set(vmId, agent);
    }
    await agent.connect();
  }

  /** Disconnects every agent and forgets every record and switch (a reset of the stand-in). */
  async reset(): Promise<void> {
    await this.stopAgents();
    this.records.clear();
  }

  async shutdown(): Promise<void> {
    await this.stopAgents();
    await this.browser.shutdown();
  }

  private async stopAgents(): Promise<void> {
    const all = [...this.agents.values()];
    this.agents.clear();
    await Promise.all(all.map((a) => a.stop()));
  }
}
