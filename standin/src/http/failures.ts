export interface FailureRule {
  method: string;
  path: string;
  status: number;
  message: string;
  code: string | null;
  /** Calls still to fail; the rule goes away at zero. */
  remaining: number;
}

function pathPattern(path: string): RegExp {
  // "{id}" and "*" match one segment, "**" any rest; the rest is literal.
  const escaped = path
    .split(/(\*\*|\*|\{[^}]*\})/)
    .map((part) => {
      if (part === '**') return '.*';
      if (part === '*' || /^\{[^}]*\}$/.test(part)) return '[^/]+';
      return part.replace(/[.+?^${}()|[\]\\]/g, '\\$&');
    })
    .join('');
  return new RegExp(`^${escaped}$`);
}

/** Failures the control API plants: the next matching calls answer with the given status and body. */
export class FailureRules {
  private rules: (FailureRule & { pattern: RegExp })[] = [];

  add(rule: Omit<FailureRule, 'remaining'> & { times: number }): void {
    const { times, ...rest } = rule;
    this.rules.push({
      ...rest,
      method: rest.method.toUpperCase(),
      remaining: times,
      pattern: pathPattern(rest.path),
    });
  }

  /** The rule that a call meets (and uses up one of its times), or null. */
  take(method: string, path: string): FailureRule | null {
    const m = method.toUpperCase();
    const rule = this.rules.find((r) => (r.method === '*' || r.method === m) && r.pattern.test(path));
    if (!rule) return null;
    rule.remaining -= 1;
    if (rule.remaining <= 0) this.rules = this.rules.filter((r) => r !== rule);
    return rule;
  }

  list(): FailureRule[] {
    return this.rules.map(({ pattern: _pattern, ...r }) => r);
  }

  clear(): void {
    this.rules = [];
  }
}
