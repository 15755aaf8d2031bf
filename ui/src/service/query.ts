// Query strings and path segments.
//
//   `/api/recordings${buildQuery([['page', 1], ['pageSize', 100], ['vmId', vmId]])}`
//   `/api/settings/${pathSegment(key)}`
//
// Parameters keep the caller's order; null, undefined and '' are left out, while false and 0
// are sent as "false" and "0" (pass undefined where a Part leaves those out). An array sends
// the name once per element.

export type QueryValue = string | number | boolean | null | undefined;
export type QueryParams =
  | ReadonlyArray<readonly [string, QueryValue | readonly QueryValue[]]>
  | Readonly<Record<string, QueryValue | readonly QueryValue[]>>;

function present(value: QueryValue): value is string | number | boolean {
  return value !== null && value !== undefined && value !== '';
}

/** "?a=1&b=x%20y", or "" when no parameter has a value. */
export function buildQuery(params: QueryParams): string {
  const entries = Array.isArray(params)
    ? (params as ReadonlyArray<readonly [string, QueryValue | readonly QueryValue[]]>)
    : Object.entries(params);
  const parts: string[] = [];
  for (const [name, raw] of entries) {
    const values: readonly QueryValue[] = Array.isArray(raw) ? raw : [raw as QueryValue];
    for (const value of values) {
      if (present(value)) {
        parts.push(`${encodeURIComponent(name)}=${encodeURIComponent(String(value))}`);
      }
    }
  }
  return parts.length > 0 ? `?${parts.join('&')}` : '';
}

/**
 * A free-text path segment (a setting key, a service key, a screenshot reference), percent-encoded.
 * "", "." and ".." cannot be one segment (address parsing drops or climbs them, even encoded), so
 * they are refused instead of sending the request elsewhere.
 */
export function pathSegment(text: string): string {
  if (text === '' || /^(\.|%2e){1,2}$/i.test(text)) throw new Error(`Not a valid path segment: "${text}".`);
  return encodeURIComponent(text);
}
