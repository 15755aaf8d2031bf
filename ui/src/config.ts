// Build-time settings (config/orvalis.json, overridable with ORVALIS_* variables at build time).
declare const __ORVALIS_SERVICE_ORIGIN__: string;
declare const __ORVALIS_DEMO_REQUEST_LINK__: string;

/** Scheme and host of the monitoring service, no trailing slash. */
export const SERVICE_ORIGIN: string = __ORVALIS_SERVICE_ORIGIN__;
/** The sign-in page's demo-request link; empty hides the line. */
export const DEMO_REQUEST_LINK: string = __ORVALIS_DEMO_REQUEST_LINK__;
