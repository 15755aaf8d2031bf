import type { ContractOperation } from './document.ts';
import { firstProblem, validatorFor } from './validators.ts';

export interface Mismatch {
  call: string;
  status: number;
  /** The first wrong field, as a JSON pointer into the body ("/" for the body itself). */
  field: string;
  problem: string;
}

export function describeMismatch(m: Mismatch): string {
  // Hub events have no status.
  return m.status
    ? `${m.call} answered ${m.status}: ${m.field} ${m.problem}`
    : `${m.call}: ${m.field} ${m.problem}`;
}

function responseFor(
  op: ContractOperation,
  status: number,
): ContractOperation['responses'][string] | undefined {
  return op.responses[String(status)] ?? op.responses[`${String(status)[0]}XX`] ?? op.responses.default;
}

/**
 * Checks one answer against the contract: its status must be one the operation names (or fall under its
 * default), its body must be there exactly when the contract gives one, and a JSON body must fit the schema.
 */
export function checkAnswer(
  op: ContractOperation,
  status: number,
  contentType: string | undefined,
  body: string | null,
): Mismatch | null {
  const at = (field: string, problem: string): Mismatch => ({ call: op.call, status, field, problem });
  const expected = responseFor(op, status);
  if (!expected) return at('/', 'is an answer status the contract does not name');
  const types = Object.keys(expected.content);
  if (types.length === 0) {
    return body === '' ? null : at('/', 'is a body where the contract has none');
  }
  const json = expected.content['application/json'];
  const isJson = /^application\/(?:[\w.+-]*\+)?json\b/i.test(contentType ?? '');
  if (!json) {
    // A file: any bytes will do, but not a JSON record where the contract names a file.
    return isJson ? at('/', `is JSON where the contract names ${types.join(' or ')}`) : null;
  }
  if (body === null) return at('/', 'is a stream where the contract names JSON');
  if (body === '')
    return expected.mayBeEmpty ? null : at('/', 'is empty where the contract names a JSON body');
  if (!isJson) return at('/', `has content type ${contentType ?? 'none'} where the contract names JSON`);
  let value: unknown;
  try {
    value = JSON.parse(body);
  } catch {
    return at('/', 'is not valid JSON');
  }
  const validate = validatorFor(json);
  if (validate(value)) return null;
  const { field, problem } = firstProblem(validate.errors);
  return at(field, problem);
}
