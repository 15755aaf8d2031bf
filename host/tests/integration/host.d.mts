// Types of host.mjs for the end-to-end tests, which are TypeScript.
export function freePort(): Promise<number>;
