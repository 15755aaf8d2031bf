// Turning a chosen photo into the profile picture: the largest centred square, scaled to 256 × 256,
// as a JPEG data URL at quality 0.85.

export const PICTURE_SIZE = 256;
export const PICTURE_QUALITY = 0.85;

export interface SquareCrop {
  x: number;
  y: number;
  size: number;
}

/** The largest square centred in a width × height image (a 400 × 300 image gives x 50, y 0, size 300). */
export function centredSquare(width: number, height: number): SquareCrop {
  const size = Math.min(width, height);
  return { x: Math.floor((width - size) / 2), y: Math.floor((height - size) / 2), size };
}

export function isImageFile(file: File): boolean {
  return file.type.startsWith('image/');
}

function loadImage(file: File): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(file);
    const image = new Image();
    image.onload = () => {
      URL.revokeObjectURL(url);
      resolve(image);
    };
    image.onerror = () => {
      URL.revokeObjectURL(url);
      reject(new Error('Could not process the image.'));
    };
    image.src = url;
  });
}

/** Rejects with "Could not process the image." when the file cannot be drawn. */
export async function pictureDataUrl(file: File): Promise<string> {
  const image = await loadImage(file);
  const crop = centredSquare(image.naturalWidth, image.naturalHeight);
  const canvas = document.createElement('canvas');
  canvas.width = PICTURE_SIZE;
  canvas.height = PICTURE_SIZE;
  const context = canvas.getContext('2d');
  if (!context || crop.size === 0) throw new Error('Could not process the image.');
  context.drawImage(image, crop.x, crop.y, crop.size, crop.size, 0, 0, PICTURE_SIZE, PICTURE_SIZE);
  return canvas.toDataURL('image/jpeg', PICTURE_QUALITY);
}
