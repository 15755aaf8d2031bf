import type { FastifySchema } from 'fastify';
import { ServiceError } from '../http/errors.ts';
import type { ContractOperation, Schema } from './document.ts';
import { firstProblem, validatorFor } from './validators.ts';

const PART_NAMES: Record<string, string> = { body: 'body', querystring: 'query', params: 'path' };

function partSchema(op: ContractOperation, where: 'query'): Schema | undefined {
  const params = op.parameters.filter((p) => p.in === where);
  if (params.length === 0) return undefined;
  return {
    type: 'object',
    properties: Object.fromEntries(params.map((p) => [p.name, p.schema])),
    required: params.filter((p) => p.required).map((p) => p.name),
  };
}

// One schema object per route for the whole process, so each is compiled once however many stand-ins a
// test run builds.
const built = new Map<string, FastifySchema | null>();

/**
 * The route schema of an operation: its JSON body, query and path parameters as the contract states them.
 * Path parameters are matched by position, as a route may name them differently (`:id` for `{vmId}`).
 */
export function requestSchema(op: ContractOperation, routeUrl: string): FastifySchema | null {
  const key = `${op.call} ${routeUrl}`;
  if (!built.has(key)) built.set(key, buildSchema(op, routeUrl));
  return built.get(key)!;
}

function routeParams(op: ContractOperation, routeUrl: string): Schema | undefined {
  const names = [...routeUrl.matchAll(/:([A-Za-z0-9_]+)/g)].map((m) => m[1]!);
  const template = [...op.call.matchAll(/\{([^}]+)\}/g)].map((m) => m[1]!);
  const byName = new Map(op.parameters.filter((p) => p.in === 'path').map((p) => [p.name, p.schema]));
  // Only the parameters both name; a route with a literal segment in place of one has fewer.
  if (names.length !== template.length) return undefined;
  const properties = Object.fromEntries(
    names.map((n, i) => [n, byName.get(template[i]!) ?? { type: 'string' }]),
  );
  return names.length ? { type: 'object', properties, required: names } : undefined;
}

function buildSchema(op: ContractOperation, routeUrl: string): FastifySchema | null {
  const schema: FastifySchema = {};
  const json = op.requestBody?.content['application/json'];
  // A call whose body is optional may come without one; the JSON reader hands that on as no body.
  if (json) schema.body = op.requestBody?.required ? json : { anyOf: [{ type: 'null' }, json] };
  const query = partSchema(op, 'query');
  if (query) schema.querystring = query;
  const path = routeParams(op, routeUrl);
  if (path) schema.params = path;
  return Object.keys(schema).length ? schema : null;
}

/**
 * Fastify's validator for the contract's request schemas. The request keeps the values it came with
 * (handlers read query values as text); a copy is checked, with text read as the numbers it stands for.
 * A refusal is the service's 400 naming the first wrong field.
 */
export function contractValidator({ schema, httpPart }: { schema: Schema; httpPart?: string }) {
  const part = PART_NAMES[httpPart ?? 'body'] ?? httpPart ?? 'body';
  const coerce = part !== 'body';
  // Compiled on the route's first request, not as the app starts: most routes of a test's stand-in are
  // never called, and compiling them all would slow every start.
  let validate: ReturnType<typeof validatorFor> | undefined;
  return (data: unknown): true | { error: Error } => {
    validate ??= validatorFor(schema, coerce);
    const value = coerce ? structuredClone(data ?? {}) : (data ?? null);
    if (validate(value)) return true;
    const { field, problem } = firstProblem(validate.errors);
    // As the service names fields elsewhere: `rules[0].targetKey`.
    const name = field
      .replace(/^\//, '')
      .split('/')
      .map((seg, i) => (/^\d+$/.test(seg) ? `[${seg}]` : i === 0 ? seg : `.${seg}`))
      .join('');
    const where = name ? `${part === 'body' ? '' : `${part} parameter `}${name}` : `the request ${part}`;
    return { error: new ServiceError(400, `${where} ${problem}.`, 'invalid_request', name || null) };
  };
}

type Check = (data: unknown) => true | { error: Error };
type Part = 'body' | 'query' | 'params';
const SCHEMA_PART: Record<Part, 'body' | 'querystring' | 'params'> = {
  body: 'body',
  query: 'querystring',
  params: 'params',
};
const checks = new Map<string, { part: Part; check: Check }[]>();

/**
 * The request check of a route, run as its last pre-handler: after the access rules, as the service
 * answers 401 and 403 before it looks at what was sent, and before the handler's own rules.
 */
export function requestCheck(
  op: ContractOperation,
  routeUrl: string,
): ((request: Record<Part, unknown>) => Promise<void>) | null {
  const schema = requestSchema(op, routeUrl);
  if (!schema) return null;
  const key = `${op.call} ${routeUrl}`;
  let parts = checks.get(key);
  if (!parts) {
    parts = (['body', 'query', 'params'] as const).flatMap((part) => {
      const s = schema[SCHEMA_PART[part]] as Schema | undefined;
      return s ? [{ part, check: contractValidator({ schema: s, httpPart: SCHEMA_PART[part] }) }] : [];
    });
    checks.set(key, parts);
  }
  const list = parts;
  return async (request) => {
    for (const { part, check } of list) {
      const result = check(request[part]);
      if (result !== true) throw result.error;
    }
  };
}
