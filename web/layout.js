// Where everything on the page goes, from the window's size alone: the game as
// large as the screen allows beside its controls, the controls within reach of
// the thumbs. A plain function of the window's numbers; tests/web/layout.test.mjs
// tries it on many screens.
(function() {
  'use strict';

  var GAME_WIDTH = 320;
  var GAME_HEIGHT = 240;
  var MARGIN = 8;       // between the page's parts, and from the edges
  var COMFORTABLE = 48; // what a thumb hits easily, in CSS pixels
  var SMALLEST = 44;    // the least a thumb can hit, where the screen is short

  // A whole number of device pixels for each game pixel keeps every pixel the
  // same size; where the largest such scale would waste more than a tenth of
  // what fits, the size that fits is better, its pixels still drawn sharp.
  function scaleFor(fit, ratio) {
    var whole = Math.floor(fit * ratio + 1e-9) / ratio;
    return whole > 0 && whole >= 0.9 * fit ? whole : fit;
  }

  function clamp(low, value, high) {
    return Math.max(low, Math.min(value, high));
  }

  function game(x, y, width, height, ratio) {
    var fit = Math.max(0, Math.min(width / GAME_WIDTH, height / GAME_HEIGHT));
    var scale = scaleFor(fit, ratio);
    var w = GAME_WIDTH * scale;
    var h = GAME_HEIGHT * scale;
    return {x: x + (width - w) / 2, y: y + (height - h) / 2, width: w, height: h};
  }

  // The controls' sizes: a 3x3 stick, and the buttons with the full-screen
  // button: in portrait two columns under it, in landscape one column of four,
  // or two of two where the screen is too short for one. START, which ends the
  // game, stands apart from them all, at least half a button's width away, so
  // that no slip of a thumb ends a game.
  function controlSizes(area, portrait, unit, columns) {
    var gap = Math.round(unit / 12);
    var stick = 3 * unit + 2 * gap;
    var sizes = {unit: unit, gap: gap, stick: stick, columns: columns};
    if (!portrait) {
      sizes.button = Math.round(1.2 * unit);
      sizes.width = columns * sizes.button + (columns - 1) * gap;
      sizes.height = (4 / columns) * unit + (4 / columns - 1) * gap;
    } else {
      // Wide enough for a letter and its word; narrower where the screen is.
      var room = (area.width - stick - 3 * MARGIN - gap) / 2;
      sizes.button = clamp(unit, Math.floor(room), Math.round(1.4 * unit));
      sizes.width = 2 * sizes.button + gap;
      sizes.height = stick;
    }
    sizes.apart = Math.ceil(sizes.button / 2);
    return sizes;
  }

  // In landscape, the stick and the column of START and the buttons must each
  // fit between the margins: one column at a comfortable size, else two, else
  // two at a smaller size, down to the least a thumb can hit; null where none fits.
  function landscapeSizes(area) {
    var tall = area.height - 2 * MARGIN;
    var comfortable = clamp(COMFORTABLE, Math.round(Math.min(area.width, area.height) / 7), 72);
    var tries = [[comfortable, 1], [comfortable, 2]];
    for (var unit = comfortable - 1; unit >= SMALLEST; unit--) tries.push([unit, 2]);
    for (var i = 0; i < tries.length; i++) {
      var sizes = controlSizes(area, false, tries[i][0], tries[i][1]);
      if (sizes.stick <= tall && sizes.unit + sizes.apart + sizes.height <= tall) return sizes;
    }
    return null;
  }

  // view: width and height (CSS pixels), ratio (device pixels to one CSS pixel),
  // touch (whether the on-screen controls show), insets {top, right, bottom, left}
  // (the safe area's), heading and hint (their heights, shown without touch),
  // touchHint (the height of the line on how to play by touch).
  function layout(view) {
    var insets = view.insets || {top: 0, right: 0, bottom: 0, left: 0};
    var area = {x: insets.left, y: insets.top, width: view.width - insets.left - insets.right,
                height: view.height - insets.top - insets.bottom};
    var ratio = view.ratio || 1;
    if (!view.touch) {
      var heading = view.heading || 0;
      var hint = view.hint || 0;
      var room = game(area.x + MARGIN, 0, area.width - 2 * MARGIN,
                      area.height - heading - hint - 4 * MARGIN, ratio);
      var block = heading + MARGIN + room.height + MARGIN + hint;
      var top = area.y + (area.height - block) / 2;
      room.y = top + heading + MARGIN;
      return {mode: 'keys', canvas: room, heading: {y: top}, hint: {y: room.y + room.height + MARGIN}};
    }
    var portrait = area.height >= area.width;
    var sizes = portrait ? controlSizes(area, true, clamp(COMFORTABLE, Math.round(area.width / 7), 72), 2)
                         : landscapeSizes(area);
    // Too short for the controls even at their smallest: the page asks for the device to be turned.
    if (!sizes) return {mode: 'turn', canvas: game(area.x, area.y, area.width, area.height, ratio)};
    var canvas;
    var stick;
    var buttons;
    var quit;
    if (portrait) {
      // The game over the whole width, the controls along the bottom edge, START over the buttons.
      var padTop = area.y + area.height - MARGIN - sizes.stick;
      buttons = {x: area.x + area.width - MARGIN - sizes.width, y: padTop};
      quit = {x: buttons.x + sizes.width - sizes.button, y: padTop - sizes.apart - sizes.unit};
      canvas = game(area.x, area.y + MARGIN, area.width, quit.y - 2 * MARGIN - area.y, ratio);
      stick = {x: area.x + MARGIN, y: padTop};
    } else {
      // As on the handheld: the stick on the left, the buttons on the right with START above them, the game between.
      var left = area.x + MARGIN + sizes.stick + MARGIN;
      var right = area.x + area.width - MARGIN - sizes.width - MARGIN;
      canvas = game(left, area.y, right - left, area.height, ratio);
      stick = {x: area.x + MARGIN, y: area.y + (area.height - sizes.stick) / 2};
      quit = {x: right + MARGIN, y: area.y + (area.height - sizes.unit - sizes.apart - sizes.height) / 2};
      buttons = {x: quit.x, y: quit.y + sizes.unit + sizes.apart};
    }
    // One short line on how to play by touch, under the game, where there is room above the controls.
    var below = canvas.y + canvas.height;
    var room = (portrait ? quit.y : area.y + area.height) - below;
    var line = view.touchHint || 0;
    var hint = line && room >= line + 2 * MARGIN ? {y: below + (room - line) / 2} : null;
    return {mode: portrait ? 'portrait' : 'landscape', canvas: canvas, unit: sizes.unit, gap: sizes.gap,
            button: sizes.button, columns: sizes.columns, stick: stick, buttons: buttons, quit: quit, hint: hint};
  }

  window.tesselLayout = {layout: layout};
})();
