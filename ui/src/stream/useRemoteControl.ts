// Keyboard and mouse to the machine while control is on. Pointer input is taken over the video only;
// keys only while the video area (or nothing editable) has the focus, so the chat box and menus keep
// theirs. Whatever is still held is released when control ends or the window loses focus.

import { useEffect, useRef } from 'react';
import type { RefObject } from 'react';
import { keyMessage, sendInput, wheelMessage } from '../realtime/viewing/input';
import type { InputMessage } from '../realtime/viewing/types';
import { HeldInput, keyGoesToMachine } from './keys';
import { pointerToPicture, type FitMode } from './pointer';

export interface RemoteControlOptions {
  on: boolean;
  channel: RTCDataChannel | null;
  areaRef: RefObject<HTMLElement | null>;
  videoRef: RefObject<HTMLVideoElement | null>;
  fitMode: FitMode;
  /** Escape: control off, nothing sent. */
  onEscape(): void;
}

export function useRemoteControl({
  on,
  channel,
  areaRef,
  videoRef,
  fitMode,
  onEscape,
}: RemoteControlOptions): void {
  const escapeRef = useRef(onEscape);
  useEffect(() => {
    escapeRef.current = onEscape;
  });

  useEffect(() => {
    const area = areaRef.current;
    const video = videoRef.current;
    if (!on || !area || !video) return undefined;
    const held = new HeldInput();
    const send = (message: InputMessage): void => {
      sendInput(channel, message);
    };
    const releaseAll = (): void => {
      for (const message of held.releaseAll()) send(message);
    };
    const at = (event: PointerEvent): { x: number; y: number } =>
      pointerToPicture(
        event.clientX,
        event.clientY,
        video.getBoundingClientRect(),
        video.videoWidth,
        video.videoHeight,
        fitMode,
      );

    const onMove = (event: PointerEvent): void => {
      const { x, y } = at(event);
      held.moved(x, y);
      send({ type: 'move', x, y });
    };
    const onDown = (event: PointerEvent): void => {
      event.preventDefault();
      area.focus({ preventScroll: true });
      try {
        area.setPointerCapture(event.pointerId);
      } catch {
        // a synthetic pointer cannot be captured; its release still arrives over the area
      }
      const { x, y } = at(event);
      held.button('down', event.button, x, y);
      send({ type: 'down', x, y, button: event.button });
    };
    const onUp = (event: PointerEvent): void => {
      event.preventDefault();
      const { x, y } = at(event);
      held.button('up', event.button, x, y);
      send({ type: 'up', x, y, button: event.button });
    };
    const onWheel = (event: WheelEvent): void => {
      event.preventDefault();
      send(wheelMessage(event.deltaX, event.deltaY));
    };
    const onContextMenu = (event: Event): void => event.preventDefault();
    const onKey = (event: KeyboardEvent): void => {
      if (!keyGoesToMachine(document.activeElement === document.body ? null : document.activeElement, area))
        return;
      if (event.key === 'Escape') {
        if (event.type === 'keydown') escapeRef.current();
        return;
      }
      event.preventDefault();
      const type = event.type === 'keydown' ? 'keydown' : 'keyup';
      held.key(type, event.key);
      send(keyMessage(type, event.key));
    };

    area.addEventListener('pointermove', onMove);
    area.addEventListener('pointerdown', onDown);
    area.addEventListener('pointerup', onUp);
    area.addEventListener('wheel', onWheel, { passive: false });
    area.addEventListener('contextmenu', onContextMenu);
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onKey);
    window.addEventListener('blur', releaseAll);
    return () => {
      releaseAll();
      area.removeEventListener('pointermove', onMove);
      area.removeEventListener('pointerdown', onDown);
      area.removeEventListener('pointerup', onUp);
      area.removeEventListener('wheel', onWheel);
      area.removeEventListener('contextmenu', onContextMenu);
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('keyup', onKey);
      window.removeEventListener('blur', releaseAll);
    };
  }, [on, channel, areaRef, videoRef, fitMode]);
}
