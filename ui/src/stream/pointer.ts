// Where the pointer is on the remote picture, as fractions 0–1 of the picture shown in the video box.
// "fit" scales the stream into the box (letter-boxed); "native" shows it 1:1; both centre it.

import { pictureFraction } from '../realtime/viewing/input';

export type FitMode = 'fit' | 'native';

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

export function pictureRect(box: Rect, streamWidth: number, streamHeight: number, mode: FitMode): Rect {
  // Until the stream reports its size, the picture is taken to fill the box.
  if (!(streamWidth > 0) || !(streamHeight > 0)) return box;
  const scale = mode === 'fit' ? Math.min(box.width / streamWidth, box.height / streamHeight) : 1;
  const width = streamWidth * scale;
  const height = streamHeight * scale;
  return {
    left: box.left + (box.width - width) / 2,
    top: box.top + (box.height - height) / 2,
    width,
    height,
  };
}

export function pointerToPicture(
  clientX: number,
  clientY: number,
  box: Rect,
  streamWidth: number,
  streamHeight: number,
  mode: FitMode,
): { x: number; y: number } {
  const picture = pictureRect(box, streamWidth, streamHeight, mode);
  return {
    x: pictureFraction((clientX - picture.left) / picture.width),
    y: pictureFraction((clientY - picture.top) / picture.height),
  };
}
