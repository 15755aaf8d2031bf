import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import YAML from 'yaml';

/** Where the service's contract lives: the repository's `contract/` folder. */
export const CONTRACT_DIR = fileURLToPath(new URL('../../../contract/', import.meta.url));

export type Schema = Record<string, unknown>;

export interface ContractResponse {
  /** The body's schema by media type; empty when the answer has no body. */
  content: Record<string, Schema>;
  /** The answer may come with no body at all instead (`x-empty-body: allowed`). */
  mayBeEmpty: boolean;
}

export interface ContractOperation {
  /** `GET /api/vms/{id}/presence`, as the contract writes it. */
  call: string;
  operationId: string;
  responses: Record<string, ContractResponse>;
  parameters: { name: string; in: string; required: boolean; schema: Schema }[];
  /** The request body by media type, or null when the call sends none. */
  requestBody: { required: boolean; content: Record<string, Schema> } | null;
}

const METHODS = ['get', 'put', 'post', 'patch', 'delete'] as const;

/** Replaces every local `$ref` with a copy of what it names; the contract has no cycles. */
function resolveRefs(node: unknown, root: Schema): unknown {
  if (Array.isArray(node)) return node.map((n) => resolveRefs(n, root));
  if (node === null || typeof node !== 'object') return node;
  const record = node as Schema;
  if (typeof record.$ref === 'string' && record.$ref.startsWith('#/')) {
    const target = record.$ref
      .slice(2)
      .split('/')
      .reduce<unknown>((at, key) => (at as Schema | undefined)?.[key], root);
    if (target === undefined) throw new Error(`contract: unresolved reference ${record.$ref}`);
    const { $ref: _ref, ...rest } = record;
    const resolved = resolveRefs(target, root) as Schema;
    return Object.keys(rest).length ? { ...resolved, ...(resolveRefs(rest, root) as Schema) } : resolved;
  }
  return Object.fromEntries(Object.entries(record).map(([k, v]) => [k, resolveRefs(v, root)]));
}

/** A path with every parameter name blanked, so `/api/vms/:id` and `/api/vms/{vmId}` meet. */
export function pathShape(path: string): string {
  return path.replace(/\{[^}]+\}/g, '{}').replace(/:[A-Za-z0-9_]+/g, '{}');
}

export interface Contract {
  text: string;
  operations: ContractOperation[];
  /** The operation for a method and a route path in either form (`:id` or `{id}`), or undefined. */
  find(method: string, path: string): ContractOperation | undefined;
}

let loaded: Contract | null = null;

/**
 * A route written with literal segments where the contract has a parameter (`/api/tolvane/lists/allow`
 * for `/api/tolvane/lists/{kind}`): the operation whose literal segments all agree, the most literal first.
 */
function bestMatch(ops: ContractOperation[], method: string, path: string): ContractOperation | undefined {
  const want = pathShape(path).split('/');
  let best: { op: ContractOperation; literal: number } | undefined;
  for (const op of ops) {
    const [opMethod, opPath] = op.call.split(' ') as [string, string];
    if (opMethod !== method.toUpperCase()) continue;
    const have = pathShape(opPath).split('/');
    if (have.length !== want.length) continue;
    let literal = 0;
    const fits = have.every((seg, i) => {
      if (seg === want[i]) return (literal += seg === '{}' ? 0 : 1) >= 0;
      return seg === '{}';
    });
    if (fits && (!best || literal > best.literal)) best = { op, literal };
  }
  return best?.op;
}

/** The contract, read once per process. */
export function loadContract(): Contract {
  if (loaded) return loaded;
  const text = readFileSync(`${CONTRACT_DIR}openapi.yaml`, 'utf8');
  const root = YAML.parse(text) as Schema;
  const doc = resolveRefs(root, root) as {
    paths: Record<string, Record<string, Schema & { parameters?: unknown[] }>>;
  };
  const operations: ContractOperation[] = [];
  const byShape = new Map<string, ContractOperation>();
  for (const [path, item] of Object.entries(doc.paths)) {
    for (const method of METHODS) {
      const op = item[method];
      if (!op) continue;
      const responses = Object.fromEntries(
        Object.entries(
          op.responses as Record<
            string,
            { content?: Record<string, { schema?: Schema }>; 'x-empty-body'?: string }
          >,
        ).map(([status, r]) => [
          status,
          {
            mayBeEmpty: r['x-empty-body'] === 'allowed',
            content: Object.fromEntries(
              Object.entries(r.content ?? {}).map(([type, c]) => [type, c.schema ?? {}]),
            ),
          },
        ]),
      );
      const body = op.requestBody as
        { required?: boolean; content: Record<string, { schema?: Schema }> } | undefined;
      const operation: ContractOperation = {
        call: `${method.toUpperCase()} ${path}`,
        operationId: op.operationId as string,
        responses,
        parameters: ((op.parameters ?? []) as ContractOperation['parameters']).map((p) => ({
          ...p,
          required: p.required === true,
        })),
        requestBody: body
          ? {
              required: body.required === true,
              content: Object.fromEntries(
                Object.entries(body.content).map(([type, c]) => [type, c.schema ?? {}]),
              ),
            }
          : null,
      };
      operations.push(operation);
      byShape.set(`${method.toUpperCase()} ${pathShape(path)}`, operation);
    }
  }
  loaded = {
    text,
    operations,
    find: (method, path) =>
      byShape.get(`${method.toUpperCase()} ${pathShape(path)}`) ?? bestMatch(operations, method, path),
  };
  return loaded;
}
