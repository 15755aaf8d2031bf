import { describe, expect, it, vi } from 'vitest';
import { NO_MICROPHONE_TRACK, TalkController } from './talk';

function fakeTrack() {
  return { stop: vi.fn(), kind: 'audio' } as unknown as MediaStreamTrack & { stop: ReturnType<typeof vi.fn> };
}

function deferredMic() {
  const asked: MediaStreamConstraints[] = [];
  let resolve!: (tracks: MediaStreamTrack[]) => void;
  const open = vi.fn((constraints: MediaStreamConstraints) => {
    asked.push(constraints);
    return new Promise<MediaStream>((ok) => {
      resolve = (tracks) => ok({ getAudioTracks: () => tracks } as unknown as MediaStream);
    });
  });
  return { open, asked, give: (tracks: MediaStreamTrack[]) => resolve(tracks) };
}

describe('talk controller', () => {
  it('asks for a cleaned-up microphone once for two starts, and releases it on stop', async () => {
    const sender = { replaceTrack: vi.fn(async () => undefined) };
    const mic = deferredMic();
    const talk = new TalkController(sender, mic.open);
    const a = talk.start();
    const b = talk.start();
    const track = fakeTrack();
    mic.give([track]);
    await Promise.all([a, b]);
    expect(mic.open).toHaveBeenCalledTimes(1);
    expect(mic.asked[0]).toEqual({
      audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
      video: false,
    });
    expect(sender.replaceTrack).toHaveBeenLastCalledWith(track);
    expect(talk.active).toBe(true);
    talk.stop();
    expect(sender.replaceTrack).toHaveBeenLastCalledWith(null);
    expect(track.stop).toHaveBeenCalled();
    expect(talk.active).toBe(false);
  });

  it('drops a track that arrives after a stop', async () => {
    const sender = { replaceTrack: vi.fn(async () => undefined) };
    const mic = deferredMic();
    const talk = new TalkController(sender, mic.open);
    const pending = talk.start();
    talk.stop();
    const track = fakeTrack();
    mic.give([track]);
    await pending;
    expect(track.stop).toHaveBeenCalled();
    expect(sender.replaceTrack).not.toHaveBeenCalled();
    expect(talk.active).toBe(false);
  });

  it('fails when the platform gives no audio track', async () => {
    const mic = deferredMic();
    const talk = new TalkController({ replaceTrack: vi.fn(async () => undefined) }, mic.open);
    const pending = talk.start();
    mic.give([]);
    await expect(pending).rejects.toThrow(NO_MICROPHONE_TRACK);
  });
});
