import type { RetentionKind } from './types';

export const RETENTION_KINDS: readonly RetentionKind[] = ['recordings', 'screenshots'];
