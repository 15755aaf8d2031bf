import { describe, expect, it } from 'vitest';
import { HeldInput, keyGoesToMachine } from './keys';
import { appliedQualityText, sessionDurationText, unreadCount, type ChatMessage } from './texts';

describe('which keys go to the machine', () => {
  document.body.innerHTML = `
    <div id="video" tabindex="0"><span id="inside"></span></div>
    <textarea id="chat"></textarea>
    <input id="text" />
    <input id="box" type="checkbox" />
    <button id="button">Take Control</button>
    <div role="menu"><div role="menuitem" id="item" tabindex="-1">High</div></div>
    <div role="dialog"><button id="dialogButton">OK</button></div>
    <div contenteditable="true" id="editable"></div>`;
  const video = document.getElementById('video');
  it.each<[string, string | null, boolean]>([
    ['nothing focused', null, true],
    ['the video area', 'video', true],
    ['inside the video area', 'inside', true],
    ['a toolbar button', 'button', true],
    ['a checkbox', 'box', true],
    ['the chat box', 'chat', false],
    ['a text field', 'text', false],
    ['a menu item', 'item', false],
    ['a button in a dialog', 'dialogButton', false],
    ['an editable element', 'editable', false],
  ])('%s', (_name, id, expected) => {
    expect(keyGoesToMachine(id ? document.getElementById(id) : null, video)).toBe(expected);
  });
});

describe('held input', () => {
  it('releases what is still held, once, at the last pointer position', () => {
    const held = new HeldInput();
    held.key('keydown', 'Shift');
    held.key('keydown', 'a');
    held.key('keyup', 'a');
    held.key('keydown', 'Control');
    held.button('down', 0, 0.1, 0.2);
    held.button('down', 2, 0.1, 0.2);
    held.button('up', 2, 0.1, 0.2);
    held.moved(0.4, 0.6);
    expect(held.releaseAll()).toEqual([
      { type: 'keyup', key: 'Shift' },
      { type: 'keyup', key: 'Control' },
      { type: 'up', x: 0.4, y: 0.6, button: 0 },
    ]);
    expect(held.releaseAll()).toEqual([]);
  });
});

describe('stream window texts', () => {
  it.each<[number, string]>([
    [0, '00:00'],
    [61_999, '01:01'],
    [7_500_000, '125:00'],
  ])('session duration after %d ms is %s', (ms, text) => {
    expect(sessionDurationText(ms)).toBe(text);
  });

  it('applied quality: source size for 0, else the maximum size', () => {
    expect(appliedQualityText({ profile: 'Native', maxWidth: 0, maxHeight: 0, targetFps: 30 })).toBe(
      'source @ 30 fps',
    );
    expect(appliedQualityText({ profile: 'Low', maxWidth: 854, maxHeight: 480, targetFps: 10 })).toBe(
      '854x480 @ 10 fps',
    );
    expect(appliedQualityText(null)).toBeNull();
  });

  it('unread counts only employee messages after the seen ones', () => {
    const m = (from: ChatMessage['from']): ChatMessage => ({ id: from, from, text: '', ts: 0 });
    const list = [m('employee'), m('operator'), m('employee'), m('operator'), m('employee')];
    expect(unreadCount(list, 0)).toBe(3);
    expect(unreadCount(list, 2)).toBe(2);
    expect(unreadCount(list, 5)).toBe(0);
  });
});
