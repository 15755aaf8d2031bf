#!/usr/bin/env node
// The one reader of the build-time settings (config/orvalis.json plus ORVALIS_* overrides).
// Imported by the UI's Vite config and the stand-in; run by CMake as
// `node scripts/config.mjs --cmake` to get `set(...)` lines.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const file = join(here, '..', 'config', 'orvalis.json');

const ENV = {
  serviceOrigin: 'ORVALIS_SERVICE_ORIGIN',
  consoleOrigin: 'ORVALIS_CONSOLE_ORIGIN',
  appOrigin: 'ORVALIS_APP_ORIGIN',
  fontStyleHost: 'ORVALIS_FONT_STYLE_HOST',
  fontFileHost: 'ORVALIS_FONT_FILE_HOST',
  demoRequestLink: 'ORVALIS_DEMO_REQUEST_LINK',
};

const ORIGIN_KEYS = ['serviceOrigin', 'consoleOrigin', 'appOrigin', 'fontStyleHost', 'fontFileHost'];

function isOrigin(value) {
  try {
    const u = new URL(value);
    // An origin is scheme://host[:port] with nothing after it.
    return value === `${u.protocol}//${u.host}` && u.host !== '';
  } catch {
    return false;
  }
}

export function loadConfig(env = process.env) {
  const base = JSON.parse(readFileSync(file, 'utf8'));
  const out = {};
  for (const [key, variable] of Object.entries(ENV)) {
    const override = env[variable];
    out[key] = override !== undefined && override !== '' ? override : base[key];
    if (typeof out[key] !== 'string') throw new Error(`config: ${key} must be a string`);
  }
  for (const key of ORIGIN_KEYS) {
    if (!isOrigin(out[key])) {
      throw new Error(`config: ${key} must be an origin such as https://host:port, got "${out[key]}"`);
    }
  }
  return out;
}

function cmakeQuote(s) {
  return '"' + s.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  try {
    const cfg = loadConfig();
    if (process.argv.includes('--cmake')) {
      for (const [key, value] of Object.entries(cfg)) {
        const name = 'ORVALIS_' + key.replace(/[A-Z]/g, (c) => '_' + c).toUpperCase();
        process.stdout.write(`set(${name} ${cmakeQuote(value)})\n`);
      }
    } else if (process.argv[2] && process.argv[2] in cfg) {
      process.stdout.write(cfg[process.argv[2]] + '\n');
    } else {
      process.stdout.write(JSON.stringify(cfg, null, 2) + '\n');
    }
  } catch (e) {
    process.stderr.write(String(e.message ?? e) + '\n');
    process.exit(1);
  }
}
