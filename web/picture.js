// The game's own kind of picture, a 16-bit BMP with its channels' masks: where
// it keeps its pixels, and those pixels drawn as a canvas holds them, each
// channel's bits repeated over 0 to 255 as SDL spreads them. The page shows the
// title with it before the game has come, and the game's half in the browser
// (glue.js) draws every picture with it.
(function() {
  'use strict';

  // Where the pixels lie, or null for any other file.
  function layout(bytes) {
    if (bytes.length < 54 || bytes[0] !== 0x42 || bytes[1] !== 0x4d) return null;
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var header = view.getUint32(14, true);
    var bmp = {offset: view.getUint32(10, true), width: view.getInt32(18, true), height: view.getInt32(22, true)};
    var compression = view.getUint32(30, true);
    bmp.topDown = bmp.height < 0;
    bmp.height = Math.abs(bmp.height);
    if ((header !== 40 && header !== 108 && header !== 124) || view.getUint16(28, true) !== 16 ||
        bmp.width <= 0 || bmp.height <= 0 || bmp.width * bmp.height > 16777216) return null;
    if (compression !== 3 || bytes.length < 66) return null;
    bmp.masks = [view.getUint32(54, true), view.getUint32(58, true), view.getUint32(62, true)];
    bmp.stride = Math.ceil(bmp.width / 2) * 4;
    return bmp.offset + bmp.stride * bmp.height <= bytes.length ? bmp : null;
  }

  // The channel that a mask picks out of a pixel: where it lies, and each of its values' levels.
  function channel(mask) {
    var at = {mask: mask & 0xffff, shift: 0, levels: null};
    var bits = 0;
    while (at.mask && !((at.mask >> at.shift) & 1)) ++at.shift;
    while (at.shift + bits < 16 && ((at.mask >> (at.shift + bits)) & 1)) ++bits;
    at.levels = new Uint8Array(1 << bits);
    for (var value = 0; bits && value < at.levels.length; value++) {
      var repeated = 0;
      var filled = 0;
      for (; filled < 8; filled += bits) repeated = repeated << bits | value;
      at.levels[value] = (repeated >> (filled - 8)) & 0xff;
    }
    return at;
  }

  // The picture's pixels as RGBA bytes, top row first, into out (width * height * 4 bytes),
  // through a table of each channel's levels: quick even the first time round, before
  // the browser has compiled the loop.
  function pixels(bytes, bmp, out) {
    var red = channel(bmp.masks[0]);
    var green = channel(bmp.masks[1]);
    var blue = channel(bmp.masks[2]);
    var to = 0;
    for (var y = 0; y < bmp.height; y++) {
      var at = bmp.offset + bmp.stride * (bmp.topDown ? y : bmp.height - 1 - y);
      for (var x = 0; x < bmp.width; x++, at += 2, to += 4) {
        var pixel = bytes[at] | bytes[at + 1] << 8;
        out[to] = red.levels[(pixel & red.mask) >> red.shift];
        out[to + 1] = green.levels[(pixel & green.mask) >> green.shift];
        out[to + 2] = blue.levels[(pixel & blue.mask) >> blue.shift];
        out[to + 3] = 0xff;
      }
    }
  }

  // The picture, laid out as layout() found it, drawn at a 2D context's top left corner.
  function draw(context, bytes, bmp) {
    var image = context.createImageData(bmp.width, bmp.height);
    pixels(bytes, bmp, image.data);
    context.putImageData(image, 0, 0);
  }

  window.tesselPicture = {layout: layout, draw: draw};
})();
