import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Avatar } from './Avatar';

describe('Avatar', () => {
  it.each([
    ['https', 'https://cdn.example/ada.png', true],
    ['inline PNG', 'data:image/png;base64,iVBORw0KGgo=', true],
    ['inline JPEG', 'DATA:image/jpeg;base64,/9j/4AAQ', true],
    ['inline GIF', 'data:image/gif;base64,R0lGODlh', true],
    ['inline WebP', 'data:image/webp;base64,UklGR', true],
    ['blob', 'blob:http://127.0.0.1:5173/0b6e2a4c-1f7e-4f2b-9a61-3c1d2e4f5a6b', true],
    ['javascript', 'javascript:alert(1)', false],
    ['javascript, disguised', ' JaVa\tScRiPt:alert(1)', false],
    ['plain http', 'http://cdn.example/ada.png', false],
    ['inline SVG', 'data:image/svg+xml;base64,PHN2Zz4=', false],
    ['inline HTML', 'data:text/html,<script>alert(1)</script>', false],
    ['relative', '/avatars/ada.png', false],
    ['protocol-relative', '//cdn.example/ada.png', false],
    ['file', 'file:///etc/passwd', false],
    ['empty', '', false],
  ])('%s address: picture shown %s', (_label, url, shown) => {
    render(<Avatar name="Ada Lovelace" url={url} />);
    const picture = screen.getByRole('img', { name: 'Ada Lovelace' });
    if (shown) {
      expect(picture.tagName).toBe('IMG');
      expect(picture).toHaveAttribute('src', url.trim());
    } else {
      expect(picture.tagName).toBe('SPAN');
      expect(picture).toHaveTextContent('AL');
    }
  });
});
