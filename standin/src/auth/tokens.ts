import { createHash, hkdfSync, randomBytes, randomUUID } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { SignJWT, jwtVerify } from 'jose';

export type Role = 'SuperAdministrator' | 'Administrator' | 'ReadOnlyMonitor';

const ISSUER = 'orvalis-standin';
const ADMIN_AUDIENCE = 'orvalis-console';
const EMPLOYEE_AUDIENCE = 'orvalis-employee';

export interface AdminClaims {
  sub: string;
  role: Role;
  jti: string;
  /** The sign-in session the token belongs to; the token is good only while that session lives. */
  sid: string;
}

export interface EmployeeClaims {
  sub: string;
  jti: string;
}

/**
 * A per-install secret (the token signing key, the key that seals stored client secrets): made once, kept
 * in the data folder, readable by its owner only.
 */
export function loadSigningSecret(dataDir: string | null, fileName = 'jwt-secret'): Uint8Array {
  if (!dataDir) return randomBytes(32);
  const file = join(dataDir, fileName);
  if (existsSync(file)) {
    const hex = readFileSync(file, 'utf8').trim();
    if (/^[0-9a-f]{64}$/.test(hex)) return Buffer.from(hex, 'hex');
  }
  const secret = randomBytes(32);
  writeFileSync(file, secret.toString('hex') + '\n', { mode: 0o600 });
  return secret;
}

export class TokenService {
  constructor(
    private readonly secret: Uint8Array,
    private readonly adminTtl: () => number,
    private readonly employeeTtl: () => number,
    /** Opens a new sign-in session for an administrator and yields its id. */
    private readonly openAdminSession: (adminId: string) => string,
  ) {}

  /** A key for `purpose` derived from the per-install secret, so secrets stored at rest die with it. */
  derivedKey(purpose: string): Buffer {
    return Buffer.from(hkdfSync('sha256', this.secret, Buffer.alloc(0), `orvalis-standin:${purpose}`, 32));
  }

  /**
   * An access token inside the sign-in session `sessionId`. Without one a new session is opened, so that
   * every token the service hands out can be revoked with its session.
   */
  async adminToken(
    admin: { id: string; role: Role; email: string; displayName: string },
    sessionId: string = this.openAdminSession(admin.id),
  ): Promise<string> {
    return new SignJWT({
      role: admin.role,
      email: admin.email,
      name: admin.displayName,
      typ: 'admin',
      sid: sessionId,
    })
      .setProtectedHeader({ alg: 'HS256', typ: 'JWT' })
      .setSubject(admin.id)
      .setJti(randomUUID())
      .setIssuer(ISSUER)
      .setAudience(ADMIN_AUDIENCE)
      .setIssuedAt()
      .setExpirationTime(Math.floor(Date.now() / 1000) + this.adminTtl())
      .sign(this.secret);
  }

  async employeeToken(employee: { id: string; email: string }, jti: string): Promise<string> {
    return new SignJWT({ email: employee.email, typ: 'employee' })
      .setProtectedHeader({ alg: 'HS256', typ: 'JWT' })
      .setSubject(employee.id)
      .setJti(jti)
      .setIssuer(ISSUER)
      .setAudience(EMPLOYEE_AUDIENCE)
      .setIssuedAt()
      .setExpirationTime(Math.floor(Date.now() / 1000) + this.employeeTtl())
      .sign(this.secret);
  }

  /** The claims of a valid, unexpired administrator token, or null. */
  async verifyAdmin(token: string): Promise<AdminClaims | null> {
    try {
      const { payload } = await jwtVerify(token, this.secret, {
        issuer: ISSUER,
        audience: ADMIN_AUDIENCE,
        algorithms: ['HS256'],
      });
      if (
        payload.typ !== 'admin' ||
        typeof payload.sub !== 'string' ||
        typeof payload.jti !== 'string' ||
        typeof payload.sid !== 'string'
      )
        return null;
      return { sub: payload.sub, role: payload.role as Role, jti: payload.jti, sid: payload.sid };
    } catch {
      return null;
    }
  }

  async verifyEmployee(token: string): Promise<EmployeeClaims | null> {
    try {
      const { payload } = await jwtVerify(token, this.secret, {
        issuer: ISSUER,
        audience: EMPLOYEE_AUDIENCE,
        algorithms: ['HS256'],
      });
      if (payload.typ !== 'employee' || typeof payload.sub !== 'string' || typeof payload.jti !== 'string')
        return null;
      return { sub: payload.sub, jti: payload.jti };
    } catch {
      return null;
    }
  }
}

/** Opaque secrets (refresh cookies, reset links) are stored only as this digest. */
export function digest(secret: string): string {
  return createHash('sha256').update(secret).digest('hex');
}

export function opaqueSecret(bytes = 32): string {
  return randomBytes(bytes).toString('base64url');
}

export function bearerToken(header: string | undefined): string | null {
  if (!header) return null;
  const m = /^Bearer\s+(\S+)$/i.exec(header);
  return m ? m[1]! : null;
}
