// Reads the sender's clock out of the picture on screen (see clock.ts) to give glass-to-glass latency.

import { CLOCK_CELLS, cellBrightness, decodeClock, latencyFrom } from './clock';

const STRIP_WIDTH = CLOCK_CELLS * 8;

type FrameCallbackVideo = HTMLVideoElement & {
  requestVideoFrameCallback?: (callback: () => void) => number;
  cancelVideoFrameCallback?: (handle: number) => void;
};

export class LatencyReader {
  private canvas: HTMLCanvasElement | null = null;
  private context: CanvasRenderingContext2D | null = null;

  /** Milliseconds from capture to now for the frame on screen, or null when it carries no clock. */
  readNow(video: HTMLVideoElement): number | null {
    const width = video.videoWidth;
    const height = video.videoHeight;
    if (!width || !height) return null;
    if (!this.context) {
      this.canvas = document.createElement('canvas');
      this.canvas.width = STRIP_WIDTH;
      this.canvas.height = 1;
      this.context = this.canvas.getContext('2d', { willReadFrequently: true });
      if (!this.context) return null;
    }
    // The middle of the clock's strip (the top tenth), squeezed into one row of pixels.
    const strip = Math.max(8, Math.round(height / 10));
    try {
      this.context.drawImage(video, 0, strip * 0.25, width, strip * 0.5, 0, 0, STRIP_WIDTH, 1);
      const pixels = this.context.getImageData(0, 0, STRIP_WIDTH, 1).data;
      const encoded = decodeClock(cellBrightness(pixels, STRIP_WIDTH));
      return encoded === null ? null : latencyFrom(encoded, Date.now());
    } catch {
      return null;
    }
  }

  /**
   * Reads at the next presented frame where the platform says when that is, so the figure does not
   * include the time the frame has already been on screen; null when no frame comes within the wait.
   */
  readNextFrame(video: HTMLVideoElement, waitMs = 900): Promise<number | null> {
    const v = video as FrameCallbackVideo;
    if (typeof v.requestVideoFrameCallback !== 'function') return Promise.resolve(this.readNow(video));
    return new Promise((resolve) => {
      const timer = window.setTimeout(() => {
        v.cancelVideoFrameCallback?.(handle);
        resolve(null);
      }, waitMs);
      const handle = v.requestVideoFrameCallback!(() => {
        window.clearTimeout(timer);
        resolve(this.readNow(video));
      });
    });
  }
}
