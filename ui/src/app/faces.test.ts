import { expect, it } from 'vitest';
import { decideFace } from './faces';

it.each([
  ['/', '', 'console'],
  ['/live', '', 'console'],
  ['/', '?view=stream&vmId=1', 'stream'],
  ['/employee', '?view=stream', 'stream'],
  ['/employee', '', 'employee'],
  ['/employee///', '', 'employee'],
  ['/app/employee', '', 'employee'],
  ['/', '?view=employee', 'employee'],
  ['/employees', '', 'console'],
  ['/employee/profile', '', 'console'],
  ['/', '?view=Stream', 'console'],
])('%s%s shows the %s face', (pathname, search, face) => {
  expect(decideFace({ pathname, search })).toBe(face);
});
