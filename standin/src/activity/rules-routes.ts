// The categorisation rules: read by every administrator, changed by managers, each change audited. The
// summary applies them at read time, so a change re-colours past activity too.
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { MANAGERS, access, reads, writes } from '../access/need.ts';

import { ServiceError, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText } from '../http/validate.ts';
import {
  RULE_CATEGORIES,
  RULE_FIELDS,
  deleteRule,
  getRule,
  insertRule,
  listRules,
  type CategoryRule,
} from './store.ts';

export const MIN_PATTERN_LENGTH = 2;
const MAX_PATTERN_LENGTH = 200;
const PRIORITY_LIMIT = 1_000_000;

const invalid = (message: string, field: string): ServiceError =>
  new ServiceError(400, message, 'invalid_request', field);

/** The rule a request body describes, or a 400 naming the field at fault. */
export function ruleFromBody(raw: unknown): Omit<CategoryRule, 'id'> {
  const body = bodyObject(raw);
  const field = body.field;
  if (typeof field !== 'string' || !RULE_FIELDS.includes(field as CategoryRule['field'])) {
    throw invalid('field must be Application, WindowTitle or Url.', 'field');
  }
  const category = body.category;
  if (typeof category !== 'string' || !RULE_CATEGORIES.includes(category as CategoryRule['category'])) {
    throw invalid('category must be Productive, Neutral or Unproductive.', 'category');
  }
  const pattern = typeof body.pattern === 'string' ? body.pattern.trim() : '';
  if (pattern.length < MIN_PATTERN_LENGTH) {
    throw invalid(`A pattern must be at least ${MIN_PATTERN_LENGTH} characters.`, 'pattern');
  }
  if (pattern.length > MAX_PATTERN_LENGTH) {
    throw invalid(`A pattern must be at most ${MAX_PATTERN_LENGTH} characters.`, 'pattern');
  }
  checkStoredText(pattern, 'pattern', 'The pattern');
  const priority = body.priority;
  if (typeof priority !== 'number' || !Number.isInteger(priority) || Math.abs(priority) > PRIORITY_LIMIT) {
    throw invalid(
      `priority must be a whole number from -${PRIORITY_LIMIT} to ${PRIORITY_LIMIT}.`,
      'priority',
    );
  }
  return {
    field: field as CategoryRule['field'],
    pattern,
    category: category as CategoryRule['category'],
    priority,
  };
}

export async function ruleRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  app.get('/api/activity-category-rules', access(reads('Analytics')), async () => listRules(ctx.db));
  const managers = access(writes('Analytics', { roles: MANAGERS }));

  app.post('/api/activity-category-rules', managers, async (request, reply) => {
    const rule = insertRule(ctx.db, ruleFromBody(request.body));
    recordAudit(ctx.db, {
      eventType: 'ActivityCategoryRuleCreated',
      actorId: currentAdmin(request).id,
      sourceAddress: request.ip,
      at: ctx.sim.clock.now(),
      metadata: {
        ruleId: rule.id,
        field: rule.field,
        pattern: rule.pattern,
        category: rule.category,
        priority: rule.priority,
      },
    });
    return reply.code(201).send(rule);
  });

  app.delete('/api/activity-category-rules/:id', managers, async (request, reply) => {
    const { id } = request.params as { id: string };
    const rule = getRule(ctx.db, id);
    if (!rule || !deleteRule(ctx.db, id)) throw notFound('No such rule.');
    recordAudit(ctx.db, {
      eventType: 'ActivityCategoryRuleDeleted',
      actorId: currentAdmin(request).id,
      sourceAddress: request.ip,
      at: ctx.sim.clock.now(),
      metadata: { ruleId: id, field: rule.field, pattern: rule.pattern, category: rule.category },
    });
    return reply.code(204).send();
  });
}
