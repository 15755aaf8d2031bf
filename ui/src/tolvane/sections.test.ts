import { describe, expect, it } from 'vitest';
import { correctedPosition, parsePosition, visibility, type Position } from './sections';

const holding =
  (...names: string[]) =>
  (p: string) =>
    names.includes(p);

describe('Tolvane navigation', () => {
  it.each<[string, string | null, string | null, Position]>([
    ['a tab and a section', 'access|categories', null, { tab: 'access', section: 'categories' }],
    ['a tab with nothing after the bar', 'governance|', null, { tab: 'governance', section: null }],
    ['a tab and an unknown section', 'data|nonsense', null, { tab: 'data', section: null }],
    ['a section of another tab', 'data|services', null, { tab: 'data', section: null }],
    ['a bare known tab', 'access', null, { tab: 'access', section: null }],
    ['the old key alone', null, 'activity', { tab: 'governance', section: 'activity' }],
    [
      'an unknown tab falls back to the old key',
      'bogus|services',
      'settings',
      { tab: 'governance', section: 'settings' },
    ],
    ['a broken old key', null, 'nope', { tab: 'overview', section: null }],
    ['nothing stored', null, null, { tab: 'overview', section: null }],
    ['an empty value', '', null, { tab: 'overview', section: null }],
  ])('reads %s', (_name, nav, old, expected) => {
    expect(parsePosition(nav, old)).toEqual(expected);
  });

  it.each<[string, string[], boolean, string[], string[]]>([
    ['still loading', [], false, ['overview', 'access', 'data', 'governance'], ['services', 'settings']],
    [
      'both view permissions',
      ['TolvaneView', 'TolvaneViewLogs'],
      true,
      ['overview', 'access', 'data', 'governance'],
      ['services', 'activity'],
    ],
    ['only TolvaneViewLogs', ['TolvaneViewLogs'], true, ['governance'], ['activity', 'settings']],
    ['only TolvaneView', ['TolvaneView'], true, ['overview', 'access', 'data', 'governance'], ['policies']],
    ['none', ['TolvaneManagePolicy'], true, [], []],
  ])('with %s the tabs are %j', (_name, held, loaded, tabs, someSections) => {
    const v = visibility(holding(...held), loaded);
    expect(v.tabs).toEqual(tabs);
    for (const id of someSections) expect(v.sections.map((s) => s.id)).toContain(id);
    if (held.length === 1 && held[0] === 'TolvaneViewLogs')
      expect(v.sections.map((s) => s.id)).toEqual(['activity', 'settings']);
    if (held.length === 1 && held[0] === 'TolvaneView')
      expect(v.sections.map((s) => s.id)).not.toContain('activity');
  });

  it('corrects a remembered position the administrator may no longer see', () => {
    const logsOnly = visibility(holding('TolvaneViewLogs'), true);
    expect(correctedPosition({ tab: 'access', section: 'services' }, logsOnly)).toEqual({
      tab: 'governance',
      section: null,
    });
    expect(correctedPosition({ tab: 'governance', section: 'policies' }, logsOnly)).toEqual({
      tab: 'governance',
      section: null,
    });
    expect(correctedPosition({ tab: 'governance', section: 'settings' }, logsOnly)).toEqual({
      tab: 'governance',
      section: 'settings',
    });
    expect(correctedPosition({ tab: 'overview', section: null }, visibility(holding(), true))).toBeNull();
  });
});
