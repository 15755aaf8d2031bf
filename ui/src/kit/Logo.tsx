// The product mark: a lens in a rounded square. Decorative; the name beside it carries the meaning.
import { useId } from 'react';
import type { ReactElement } from 'react';

export function Logo({ size = 32 }: { size?: number }): ReactElement {
  const gradient = useId();
  return (
    <svg width={size} height={size} viewBox="0 0 64 64" aria-hidden="true" focusable="false">
      <defs>
        <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#4f7cff" />
          <stop offset="1" stopColor="#22c3a6" />
        </linearGradient>
      </defs>
      <rect width="64" height="64" rx="14" fill={`url(#${gradient})`} />
      <circle cx="32" cy="32" r="15" fill="none" stroke="#fff" strokeWidth="6" />
      <circle cx="32" cy="32" r="5" fill="#fff" />
    </svg>
  );
}
