import { randomBytes } from 'node:crypto';

function escapeHtml(s: string): string {
  return s.replace(
    /[&<>"']/g,
    (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!,
  );
}

/** The stand-in identity provider's sign-in page. Every value is escaped; the one inline style carries a nonce. */
export function ssoPage(opts: {
  providerName: string;
  state: string;
  action: string;
  error?: string;
  email?: string;
  /** Ask for the authenticator code too: the account has a second factor. */
  askCode?: boolean;
}): {
  html: string;
  csp: string;
} {
  const nonce = randomBytes(16).toString('base64');
  const error = opts.error ? `<p class="error" role="alert">${escapeHtml(opts.error)}</p>` : '';
  const html = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Sign in with ${escapeHtml(opts.providerName)}</title>
<style nonce="${nonce}">
body{font-family:system-ui,sans-serif;background:#f2f4f8;display:flex;min-height:100vh;margin:0;align-items:center;justify-content:center}
main{background:#fff;padding:32px;border-radius:12px;box-shadow:0 4px 24px rgba(0,0,0,.08);width:340px}
h1{font-size:20px;margin:0 0 4px}p{color:#555;margin:0 0 16px}label{display:block;font-size:14px;margin:12px 0 4px}
input{width:100%;box-sizing:border-box;padding:8px;font-size:15px}.row{display:flex;gap:8px;margin-top:20px}
button{flex:1;padding:10px;font-size:15px;cursor:pointer}.error{color:#b00020}
</style>
</head>
<body>
<main>
<h1>${escapeHtml(opts.providerName)}</h1>
<p>Sign in to continue to Orvalis.</p>
${error}
<form method="post" action="${escapeHtml(opts.action)}">
<input type="hidden" name="state" value="${escapeHtml(opts.state)}">
<label for="email">Email</label>
<input id="email" name="email" type="email" autocomplete="username" value="${escapeHtml(opts.email ?? '')}" required>
<label for="password">Password</label>
<input id="password" name="password" type="password" autocomplete="current-password" required>
${
  opts.askCode
    ? `<label for="totpCode">Authentication code</label>
<input id="totpCode" name="totpCode" inputmode="numeric" autocomplete="one-time-code" required>
`
    : ''
}<div class="row">
<button type="submit" name="action" value="signin">Sign in</button>
<button type="submit" name="action" value="cancel" formnovalidate>Cancel</button>
</div>
</form>
</main>
</body>
</html>`;
  return {
    html,
    csp: `default-src 'none'; style-src 'nonce-${nonce}'; frame-ancestors 'none'; base-uri 'none'`,
  };
}

export function messagePage(text: string): string {
  return `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Single sign-on</title></head><body><p>${escapeHtml(text)}</p></body></html>`;
}
