import { opaqueSecret } from './tokens.ts';

// Agent tokens are opaque, per machine and told apart from administrators' JWTs by their prefix; the
// service keeps only their digest (workstations/store.ts).
const PREFIX = 'agt_';

export function newAgentToken(): string {
  return PREFIX + opaqueSecret(32);
}

export function isAgentToken(token: string): boolean {
  return token.startsWith(PREFIX);
}
