// Which key presses go to the remote machine, and what must be released when control ends.

import { keyMessage } from '../realtime/viewing/input';
import type { InputMessage } from '../realtime/viewing/types';

const TEXT_INPUT_TYPES = new Set([
  '',
  'text',
  'search',
  'email',
  'url',
  'tel',
  'password',
  'number',
  'date',
  'datetime-local',
  'month',
  'time',
  'week',
]);
const OWN_KEY_ROLES = [
  'textbox',
  'searchbox',
  'combobox',
  'menu',
  'menubar',
  'menuitem',
  'listbox',
  'dialog',
];

/** True for a field, menu or dialog that needs its keys for itself. */
export function keepsOwnKeys(element: Element | null): boolean {
  for (let el = element; el; el = el.parentElement) {
    const tag = el.tagName.toLowerCase();
    if (tag === 'textarea' || tag === 'select') return true;
    if (tag === 'input' && TEXT_INPUT_TYPES.has((el.getAttribute('type') ?? '').toLowerCase())) return true;
    if ((el as HTMLElement).isContentEditable || el.getAttribute('contenteditable') === 'true') return true;
    const role = el.getAttribute('role');
    if (role && OWN_KEY_ROLES.includes(role)) return true;
  }
  return false;
}

/** Keys reach the machine when the video area has the focus, or no field, menu or dialog has it. */
export function keyGoesToMachine(focused: Element | null, videoArea: Element | null): boolean {
  if (!focused) return true;
  if (videoArea && videoArea.contains(focused)) return true;
  return !keepsOwnKeys(focused);
}

/**
 * Keys and buttons pressed on the machine and not yet released, so that ending control (or losing the
 * window's focus) can let go of them instead of leaving them held down over there.
 */
export class HeldInput {
  private readonly keys = new Set<string>();
  private readonly buttons = new Set<number>();
  private at = { x: 0, y: 0 };

  key(type: 'keydown' | 'keyup', key: string): void {
    if (type === 'keydown') this.keys.add(key);
    else this.keys.delete(key);
  }

  button(type: 'down' | 'up', button: number, x: number, y: number): void {
    this.at = { x, y };
    if (type === 'down') this.buttons.add(button);
    else this.buttons.delete(button);
  }

  moved(x: number, y: number): void {
    this.at = { x, y };
  }

  /** The messages that release everything held, and forgets it. */
  releaseAll(): InputMessage[] {
    const out: InputMessage[] = [...this.keys].map((key) => keyMessage('keyup', key));
    for (const button of this.buttons) out.push({ type: 'up', x: this.at.x, y: this.at.y, button });
    this.keys.clear();
    this.buttons.clear();
    return out;
  }
}
