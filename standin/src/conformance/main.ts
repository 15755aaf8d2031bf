// `make conformance`: checks a monitoring service against the contract with read-only calls.
import { formatTable, runConformance } from './run.ts';

const need = (name: string): string => {
  const value = process.env[name];
  if (!value) {
    console.error(`${name} is not set (see the README: "Pointing the console at your service").`);
    process.exit(2);
  }
  return value;
};

const rows = await runConformance({
  origin: need('ORVALIS_SERVICE_ORIGIN'),
  email: need('ORVALIS_ADMIN_EMAIL'),
  password: need('ORVALIS_ADMIN_PASSWORD'),
  totpSecret: process.env.ORVALIS_ADMIN_TOTP_SECRET || undefined,
});
console.log(formatTable(rows));
const differing = rows.filter((r) => !r.conforms).length;
console.log(`\n${rows.length - differing} of ${rows.length} answers conform to the contract.`);
process.exit(differing > 0 ? 1 : 0);
