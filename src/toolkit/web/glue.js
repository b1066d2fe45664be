// The browser's half of the toolkit: pictures decoded as they are unpacked,
// waiting for input without hanging the tab, held keys that do not repeat,
// the counter's font, and the end of the game.

// The browser decodes the pictures while the data file is unpacked. One it
// cannot decode is left out, and the game finds it missing, as on a desktop;
// the stock decoder would hold the game back from starting instead.
Module.preloadPlugins = Module.preloadPlugins || [];
Module.preloadPlugins.push({
  canHandle: function(name) { return /\.bmp$/i.test(name); },
  handle: function(bytes, name, onload) {
    var url = URL.createObjectURL(new Blob([bytes], {type: 'image/bmp'}));
    var image = new Image();
    image.onload = function() {
      var canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      canvas.getContext('2d').drawImage(image, 0, 0);
      Module.preloadedImages[name] = canvas;
      URL.revokeObjectURL(url);
      onload(bytes);
    };
    image.onerror = function() {
      URL.revokeObjectURL(url);
      onload(bytes);
    };
    image.src = url;
  }
});

Module.tessel = (function() {
  var wake = null;

  function wakeNow() {
    if (!wake) return;
    var resume = wake;
    wake = null;
    resume();
  }

  // SDL queues each input event in its own listener, on the document or the
  // canvas. The game resumes once the event has bubbled up past those to the
  // window, so it is there to poll, and before the browser paints again.
  function wakeAfterSdl() {
    if (wake) queueMicrotask(wakeNow);
  }
  ['keydown', 'keyup', 'mousedown', 'mouseup', 'wheel', 'touchstart', 'touchend', 'gamepadconnected'].forEach(function(type) {
    window.addEventListener(type, wakeAfterSdl);
  });

  // A held key repeats in the browser; on the handheld a held control gives one press.
  window.addEventListener('keydown', function(event) {
    if (!event.repeat) return;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);

  function gamepadPresent() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; i++)
      if (pads[i]) return true;
    return false;
  }

  var fonts = {};

  return {
    // Resolves at the next input event. A gamepad gives no events for its
    // buttons and is read at every frame while there is one; the browser
    // announces one when it appears.
    waitForInput: function() {
      return new Promise(function(resolve) {
        var frame = 0;
        wake = function() {
          cancelAnimationFrame(frame);
          resolve();
        };
        if (gamepadPresent())
          frame = requestAnimationFrame(wakeNow);
      });
    },

    // The canvas draws text in the CSS family named after the font's path, as
    // the SDL here normalises it; the file becomes that family, or 0 when it cannot.
    registerFont: function(path) {
      var family = PATH.normalize(path);
      if (fonts[family]) return Promise.resolve(1);
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return Promise.resolve(0);
      }
      var face = new FontFace(family, bytes);
      return face.load().then(function() {
        document.fonts.add(face);
        fonts[family] = face;
        return 1;
      }, function() {
        return 0;
      });
    },

    gameOver: function() {
      if (Module.onGameOver) Module.onGameOver();
    }
  };
})();
