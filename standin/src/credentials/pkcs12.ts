// A device certificate for an agent: a fresh key pair and a self-signed certificate, packed as a
// PKCS #12 file protected by a random export password, made with the `openssl` command. The password
// travels in the environment, never on a command line; the key never leaves the temporary folder,
// which is removed at once.
import { execFile } from 'node:child_process';
import { randomBytes, X509Certificate } from 'node:crypto';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

export interface DeviceCertificateFile {
  pfx: Buffer;
  exportPassword: string;
  /** SHA-1 of the certificate, upper-case hex without separators. */
  thumbprint: string;
  notBefore: Date;
  notAfter: Date;
}

export const CERTIFICATE_DAYS = 365;

/** `commonName` must already be plain (letters, digits, dots and hyphens). */
export async function makeDeviceCertificate(commonName: string): Promise<DeviceCertificateFile> {
  if (!/^[A-Za-z0-9.-]{1,64}$/.test(commonName)) throw new Error('Unsuitable certificate name.');
  const dir = await mkdtemp(join(tmpdir(), 'orvalis-cert-'));
  const exportPassword = randomBytes(18).toString('base64url');
  const key = join(dir, 'key.pem');
  const cert = join(dir, 'cert.pem');
  const pfx = join(dir, 'agent.pfx');
  const env = { ...process.env, ORVALIS_PFX_PASSWORD: exportPassword };
  try {
    await run('openssl', [
      'req',
      '-x509',
      '-newkey',
      'ec',
      '-pkeyopt',
      'ec_paramgen_curve:P-256',
      '-nodes',
      '-keyout',
      key,
      '-out',
      cert,
      '-days',
      String(CERTIFICATE_DAYS),
      '-subj',
      `/O=Orvalis/OU=Agents/CN=${commonName}`,
      '-addext',
      'extendedKeyUsage=clientAuth',
    ]);
    await run(
      'openssl',
      [
        'pkcs12',
        '-export',
        '-inkey',
        key,
        '-in',
        cert,
        '-out',
        pfx,
        '-name',
        commonName,
        '-passout',
        'env:ORVALIS_PFX_PASSWORD',
      ],
      { env },
    );
    const x509 = new X509Certificate(await readFile(cert));
    return {
      pfx: await readFile(pfx),
      exportPassword,
      thumbprint: x509.fingerprint.replaceAll(':', '').toUpperCase(),
      notBefore: new Date(x509.validFrom),
      notAfter: new Date(x509.validTo),
    };
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}
