// Quiet answers for the frame's feeds: nothing to report, and a hub that stays "connecting". Tests of
// the whole signed-in console install these first and override what they are about.
import { http, HttpResponse, type HttpHandler } from 'msw';
import { api } from './serviceServer';

export function quietFeedHandlers(): HttpHandler[] {
  return [
    http.post(api('/hubs/monitor/negotiate'), () => new Promise<never>(() => {})),
    http.get(api('/api/breaks/summary'), () => HttpResponse.json([])),
    http.get(api('/api/administrators/me/capabilities'), () => HttpResponse.json({ capabilities: [] })),
    http.get(api('/api/security-violations'), () => HttpResponse.json([])),
    http.get(api('/api/monitoring-policies/maintenance'), () => HttpResponse.json([])),
    http.get(api('/api/install-requests/pending'), () => HttpResponse.json([])),
    http.get(api('/api/security/posture'), () => HttpResponse.json({ message: 'unknown' }, { status: 404 })),
    http.get(api('/api/tolvane/status'), () => HttpResponse.json({ message: 'unknown' }, { status: 404 })),
  ];
}
