import { describe, expect, it } from 'vitest';
import { startAtSignInLabel } from './platform';

describe('start-at-sign-in label', () => {
  it.each([
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 QtWebEngine/6.4.2', 'Start with Windows'],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 QtWebEngine/6.4.2', 'Start at sign-in'],
  ])('%s', (agent, label) => {
    expect(startAtSignInLabel(agent)).toBe(label);
  });
});
