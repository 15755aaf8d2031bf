import { Ajv2020, type ErrorObject, type ValidateFunction } from 'ajv/dist/2020.js';
import addFormatsModule from 'ajv-formats';
import type { Schema } from './document.ts';

// ajv-formats is CommonJS; under NodeNext its default export arrives wrapped.
type AddFormats = (ajv: Ajv2020) => Ajv2020;
const addFormats = ((addFormatsModule as unknown as { default?: AddFormats }).default ??
  addFormatsModule) as unknown as AddFormats;

function makeAjv(coerce: boolean): Ajv2020 {
  // Annotations of the contract (descriptions, content media types) are not rules: not strict.
  const ajv = new Ajv2020({ strict: false, allErrors: false, coerceTypes: coerce });
  addFormats(ajv);
  return ajv;
}

const plain = makeAjv(false);
// Query and path values arrive as text; they are checked as the numbers or flags they stand for.
const coercing = makeAjv(true);
const cache = new WeakMap<Schema, ValidateFunction>();
const coercingCache = new WeakMap<Schema, ValidateFunction>();

export function validatorFor(schema: Schema, coerce = false): ValidateFunction {
  const store = coerce ? coercingCache : cache;
  let fn = store.get(schema);
  if (!fn) {
    fn = (coerce ? coercing : plain).compile(schema);
    store.set(schema, fn);
  }
  return fn;
}

/** The first wrong field of a failed validation, as a JSON pointer, and what is wrong with it. */
export function firstProblem(errors: ErrorObject[] | null | undefined): { field: string; problem: string } {
  const e = errors?.[0];
  if (!e) return { field: '', problem: 'does not match' };
  const missing = (e.params as { missingProperty?: string }).missingProperty;
  const field = missing !== undefined ? `${e.instancePath}/${missing}` : e.instancePath;
  const problem =
    missing !== undefined
      ? 'is missing'
      : e.keyword === 'enum'
        ? `must be one of ${JSON.stringify((e.params as { allowedValues: unknown[] }).allowedValues)}`
        : (e.message ?? 'does not match');
  return { field: field || '/', problem };
}
