// Prepares a chosen picture for upload: the largest centred square, 256 by 256, JPEG at 0.85.

export const PHOTO_SIZE = 256;

export class PhotoError extends Error {}

export function centredSquare(width: number, height: number): { x: number; y: number; side: number } {
  const side = Math.min(width, height);
  return { x: Math.floor((width - side) / 2), y: Math.floor((height - side) / 2), side };
}

function loadImage(file: File): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(file);
    const img = new Image();
    img.onload = () => {
      URL.revokeObjectURL(url);
      resolve(img);
    };
    img.onerror = () => {
      URL.revokeObjectURL(url);
      reject(new PhotoError('Could not process the image.'));
    };
    img.src = url;
  });
}

export async function preparePhoto(file: File): Promise<string> {
  if (!file.type.startsWith('image/')) throw new PhotoError('Please choose an image file.');
  const img = await loadImage(file);
  const canvas = document.createElement('canvas');
  canvas.width = PHOTO_SIZE;
  canvas.height = PHOTO_SIZE;
  const g = canvas.getContext('2d');
  if (!g) throw new PhotoError('Could not process the image.');
  const { x, y, side } = centredSquare(img.naturalWidth, img.naturalHeight);
  g.drawImage(img, x, y, side, side, 0, 0, PHOTO_SIZE, PHOTO_SIZE);
  return canvas.toDataURL('image/jpeg', 0.85);
}
