// What the tests read of a PNG picture: its pixels, for the 8-bit RGB and RGBA
// pictures that Weston's screenshooter writes.
import { inflateSync } from 'node:zlib';

const CHANNELS = {2: 3, 6: 4};

// {width, height, channels, pixels}: each row's bytes, top to bottom, unfiltered.
export function readPng(bytes) {
  let at = 8;
  let header = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = {width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12]};
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const channels = header && header.depth === 8 && header.interlace === 0 ? CHANNELS[header.colour] : undefined;
  if (!channels) throw new Error('not an 8-bit RGB or RGBA picture');
  const {width, height} = header;
  const stride = width * channels;
  const raw = inflateSync(Buffer.concat(data));
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      pixels[y * stride + x] = (row[x] + predicted(filter, left, up, corner)) & 0xff;
    }
  }
  return {width, height, channels, pixels};
}

function predicted(filter, left, up, corner) {
  switch (filter) {
    case 0: return 0;
    case 1: return left;
    case 2: return up;
    case 3: return (left + up) >> 1;
    case 4: {
      const p = left + up - corner;
      const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
      return a <= b && a <= c ? left : b <= c ? up : corner;
    }
    default: throw new Error(`no PNG filter ${filter}`);
  }
}

// How many colours the picture has, counted up to most + 1.
export function coloursUpTo(bytes, most) {
  const {channels, pixels} = readPng(bytes);
  const seen = new Set();
  for (let i = 0; i < pixels.length && seen.size <= most; i += channels) seen.add(pixels.readUIntBE(i, channels));
  return seen.size;
}
