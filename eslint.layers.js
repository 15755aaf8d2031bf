// The console's import rules, generated from its folders: every folder of ui/src is a shared layer
// named below, the composition root (app/), the test fixtures (test/), or else a page. A new folder is
// therefore covered the day it appears: as a page, it may import the shared layers and nothing else.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const UI_SRC = path.join(path.dirname(fileURLToPath(import.meta.url)), 'ui', 'src');

/** Shared layers from the top down: a folder may import the layers below its own, and itself. */
export const SHARED_LAYERS = [
  ['frame'],
  ['workstations', 'audit', 'scopes', 'monitoring', 'support', 'archive', 'retention'],
  ['realtime'],
  ['session'],
  ['service'],
  ['host'],
  ['kit'],
  ['config'],
];

/** Narrower than the order alone gives. */
const ONLY = {
  service: ['config'],
  kit: [],
  config: [],
};

const layerOf = new Map(SHARED_LAYERS.flatMap((names, depth) => names.map((name) => [name, depth])));

function kindOf(name) {
  if (name === 'app') return 'app';
  if (name === 'test') return 'test';
  return layerOf.has(name) ? 'shared' : 'page';
}

/** The top folder of a path inside ui/src ("config" for config.ts, "app" for the entry files). */
function unitOf(absolute) {
  const relative = path.relative(UI_SRC, absolute);
  if (relative.startsWith('..') || path.isAbsolute(relative)) return null;
  const [first, ...rest] = relative.split(path.sep);
  if (rest.length > 0) return first;
  const base = first.replace(/\.(test\.)?(tsx?|mjs|js|css)$/, '');
  return base === 'config' ? 'config' : 'app';
}

/** Why `from` may not import `to`, or null when it may. */
export function refusal(from, to, { testFile }) {
  if (from === to) return null;
  if (to === 'test')
    return testFile || from === 'test' ? null : 'only tests import the test fixtures in test/';
  if (to === 'app') return 'nothing imports app/, the composition root';
  if (from === 'app') return null;
  if (from === 'test') return kindOf(to) === 'page' ? 'test fixtures do not import a page' : null;
  const toKind = kindOf(to);
  if (toKind === 'page') {
    return kindOf(from) === 'page'
      ? 'a page never imports another page: move what both need down to kit/ or a shared module'
      : `${from}/ may not import the page ${to}/: shared layers never reach up into a page`;
  }
  if (kindOf(from) === 'page') return null;
  const allowed = ONLY[from];
  if (allowed)
    return allowed.includes(to)
      ? null
      : `${from}/ imports ${allowed.length ? allowed.join(', ') : 'nothing in src'}`;
  return layerOf.get(to) > layerOf.get(from)
    ? null
    : `${from}/ may import only the layers below it, not ${to}/`;
}

const rule = {
  meta: { type: 'problem', schema: [], messages: { refused: 'Import of {{target}} refused: {{why}}.' } },
  create(context) {
    const file = context.filename;
    const from = unitOf(file);
    if (!from) return {};
    const testFile = /\.test\.tsx?$/.test(file);
    const check = (node, source) => {
      if (!source || typeof source.value !== 'string' || !source.value.startsWith('.')) return;
      const to = unitOf(path.resolve(path.dirname(file), source.value));
      if (!to) return;
      const why = refusal(from, to, { testFile });
      if (why) context.report({ node: source, messageId: 'refused', data: { target: source.value, why } });
    };
    return {
      ImportDeclaration: (node) => check(node, node.source),
      ExportNamedDeclaration: (node) => check(node, node.source),
      ExportAllDeclaration: (node) => check(node, node.source),
      ImportExpression: (node) => node.source.type === 'Literal' && check(node, node.source),
    };
  },
};

export const layersPlugin = { rules: { layers: rule } };
