// A QR code drawn here from the text (nothing leaves the console), as one SVG path of dark modules.
import qrcode from 'qrcode-generator';
import { useMemo } from 'react';
import type { ReactElement } from 'react';
import styles from './TwoFactorDialog.module.css';

const QUIET_ZONE = 4;

/** The SVG path of the dark modules, offset by the quiet zone; and the side length in modules. */
export function qrPath(text: string): { path: string; side: number } {
  const qr = qrcode(0, 'M');
  qr.addData(text);
  qr.make();
  const count = qr.getModuleCount();
  const parts: string[] = [];
  for (let row = 0; row < count; row += 1) {
    for (let col = 0; col < count; col += 1) {
      if (qr.isDark(row, col)) parts.push(`M${col + QUIET_ZONE} ${row + QUIET_ZONE}h1v1h-1z`);
    }
  }
  return { path: parts.join(''), side: count + 2 * QUIET_ZONE };
}

export function QrCode({
  text,
  label,
  size = 176,
}: {
  text: string;
  label: string;
  size?: number;
}): ReactElement {
  const { path, side } = useMemo(() => qrPath(text), [text]);
  return (
    <svg
      className={styles.qr}
      role="img"
      aria-label={label}
      width={size}
      height={size}
      viewBox={`0 0 ${side} ${side}`}
      shapeRendering="crispEdges"
    >
      <rect width={side} height={side} fill="#ffffff" />
      <path d={path} fill="#000000" />
    </svg>
  );
}
