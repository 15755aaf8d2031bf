#!/usr/bin/env node
// Validates the service contract: openapi.yaml against the OpenAPI 3.1 schema (with every $ref resolved),
// and each hub method and event of hub.yaml as a JSON Schema. Exits 1 on the first broken document.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import SwaggerParser from '@apidevtools/swagger-parser';
import { createRequire } from 'node:module';

const root = fileURLToPath(new URL('..', import.meta.url));
// The stand-in's own copies: Ajv 8 with the 2020-12 dialect, and the YAML reader.
const require = createRequire(`${root}standin/package.json`);
const { default: Ajv2020 } = require('ajv/dist/2020');
const { default: addFormats } = require('ajv-formats');
const YAML = require('yaml');

let failed = false;
try {
  const api = await SwaggerParser.validate(`${root}contract/openapi.yaml`);
  const ops = Object.values(api.paths).flatMap((item) =>
    ['get', 'put', 'post', 'patch', 'delete'].filter((m) => item[m]),
  );
  console.log(`contract/openapi.yaml: valid OpenAPI ${api.openapi}, ${ops.length} operations`);
} catch (e) {
  failed = true;
  console.error(`contract/openapi.yaml: ${e.message}`);
}

try {
  const hub = YAML.parse(readFileSync(`${root}contract/hub.yaml`, 'utf8'));
  const ajv = new Ajv2020({ strict: true, strictTuples: false, allErrors: true });
  addFormats(ajv);
  ajv.addSchema({ $id: 'hub', $defs: hub.$defs });
  let count = 0;
  for (const side of ['monitor', 'viewing', 'agent']) {
    for (const kind of ['methods', 'events']) {
      for (const [name, schema] of Object.entries(hub[side]?.[kind] ?? {})) {
        const text = JSON.stringify(schema).replaceAll('"#/$defs/', '"hub#/$defs/');
        try {
          ajv.compile(JSON.parse(text));
          count += 1;
        } catch (e) {
          throw new Error(`${side} ${kind} ${name}: ${e.message}`);
        }
      }
    }
  }
  console.log(`contract/hub.yaml: ${count} methods and events, each a valid JSON Schema`);
} catch (e) {
  failed = true;
  console.error(`contract/hub.yaml: ${e.message}`);
}
process.exit(failed ? 1 : 0);
