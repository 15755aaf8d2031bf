// Test fixture: quiet answers for every call the workspace makes when it opens.
import { http, HttpResponse } from 'msw';
import { api } from './serviceServer';

export const EMPTY_SUMMARY = {
  totalSeconds: 0,
  productiveSeconds: 0,
  neutralSeconds: 0,
  unproductiveSeconds: 0,
  unknownSeconds: 0,
  topApplications: [],
};

export const quietWorkspace = [
  http.get(api('/api/employee/messages/unread'), () => HttpResponse.json({ count: 0 })),
  http.get(api('/api/employee/summary'), () => HttpResponse.json(EMPTY_SUMMARY)),
  http.get(api('/api/employee/calendar'), () => HttpResponse.json({ days: [] })),
  http.get(api('/api/employee/breaks/active'), () => new HttpResponse('', { status: 200 })),
];
