import { expect, it } from 'vitest';
import { activityQueryString } from './api';

it('always sends the machine, the page (1 by default) and the size of an activity read', () => {
  expect(activityQueryString({ vmId: 'vm1', pageSize: 25 })).toBe('?vmId=vm1&page=1&pageSize=25');
  expect(activityQueryString({ vmId: 'vm1', category: 'Neutral', page: 3, pageSize: 25 })).toBe(
    '?vmId=vm1&category=Neutral&page=3&pageSize=25',
  );
});
