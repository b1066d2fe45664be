// The browser's half of the toolkit: pictures decoded as they are unpacked,
// waiting for input without hanging the tab, and the counter's font.

// The pictures come straight from their bytes into canvases: a 16-bit BMP with
// its channels' masks, the display's own format, as the game's are, needs no
// round trip through an Image element, which costs a task and a decoder of its
// own for each picture. Each is drawn only when the game first loads it, so
// the title waits for its own picture alone. Any other picture goes to the
// browser's decoder as the data file is unpacked. One that cannot be decoded
// is left out, and the game finds it missing, as on a desktop; the stock
// decoder would hold the game back from starting instead.

// Each picture in a canvas of its own, drawn as the page draws the title (web/picture.js).
function tesselDrawBmp(bytes, bmp) {
  var canvas = document.createElement('canvas');
  canvas.width = bmp.width;
  canvas.height = bmp.height;
  tesselPicture.draw(canvas.getContext('2d'), bytes, bmp);
  return canvas;
}

// This SDL keeps every picture, the display among them, in a canvas of its own
// and reads it back as it draws: each 2D canvas is made for reading back, as
// the browser asks, before SDL first asks for it.
(function() {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(type, attributes) {
    if (type === '2d') attributes = Object.assign({willReadFrequently: true}, attributes);
    return getContext.call(this, type, attributes);
  };
})();

// This SDL would turn the page's unload into a quit request, which the page's
// game never takes; a listener for unload only keeps the page out of the
// browser's back-forward cache, and browsers are retiring the event.
(function() {
  var addEventListener = window.addEventListener;
  window.addEventListener = function(type) {
    if (type === 'unload') return;
    return addEventListener.apply(this, arguments);
  };
})();

Module.preloadPlugins = Module.preloadPlugins || [];
Module.preloadPlugins.push({
  canHandle: function(name) { return /\.bmp$/i.test(name); },
  handle: function(bytes, name, onload) {
    var bmp = tesselPicture.layout(bytes);
    if (bmp) {
      var drawn = null;
      Object.defineProperty(Module.preloadedImages, name, {configurable: true, enumerable: true,
        get: function() { return drawn || (drawn = tesselDrawBmp(bytes, bmp)); },
        set: function(value) { drawn = value; }});
      onload(bytes);
      return;
    }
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

// Long work in short tasks: once the task at hand has run for a slice of time,
// the page gets its turn, and the work goes on in a task of its own, ahead of
// other tasks where the browser can do that (scheduler.yield), else started by
// a message the page sends itself, which no timer's least delay holds back.
// Short work goes on at once: each turn given costs the page a little time.
var tesselSlices = (function() {
  var SLICE_MS = 8;
  var channel = new MessageChannel();
  var waiting = [];
  var began = performance.now();
  function begin() {
    began = performance.now();
  }
  function resume(fn) {
    begin();
    fn();
  }
  channel.port1.onmessage = function() { resume(waiting.shift()); };
  return {
    // A task begins now (the page called back after an event).
    begin: begin,
    // Runs fn now, or in a task of its own if this one has run its slice.
    next: function(fn) {
      if (performance.now() - began < SLICE_MS) return fn();
      if (window.scheduler && scheduler.yield) return scheduler.yield().then(function() { resume(fn); });
      waiting.push(fn);
      channel.port2.postMessage(null);
    }
  };
})();

// The title's picture, which the page fetched first, to show while the rest
// came (Module.tesselTitle: its bytes, or null), goes into the game's file
// system before the game starts; the data file, which the page fetches after
// the game itself (Module.tesselData: its bytes and where each file lies in
// them, or null when it could not be had), whenever it comes: the title reads
// its input meanwhile, and a screen that reads a file of the data's waits for
// it (tesselFiles). Each file goes in through the decoders above, in short
// tasks. Without them the game plays with no assets.
var tesselFiles = (function() {
  var done = false;
  var markDone;
  var allIn = new Promise(function(resolve) { markDone = resolve; });
  var title = Promise.resolve(Module.tesselTitle);

  function unpack(files, bytes, then) {
    tesselSlices.begin();
    (function next(k) {
      if (k === files.length) return then();
      var file = files[k];
      var slash = file.filename.lastIndexOf('/');
      var folder = file.filename.slice(0, slash) || '/';
      FS.createPath('/', folder, true, true);
      // The file system keeps the bytes where they are, in the fetched buffer.
      FS.createPreloadedFile(folder, file.filename.slice(slash + 1),
                             new Uint8Array(bytes, file.start, file.end - file.start), true, true,
                             undefined, undefined, false, true);
      tesselSlices.next(function() { next(k + 1); });
    })(0);
  }

  function finished() {
    done = true;
    markDone();
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    addRunDependency('tessel title');
    title.then(function(bytes) {
      var files = bytes ? [{filename: '/res/about/back.bmp', start: 0, end: bytes.byteLength}] : [];
      unpack(files, bytes, function() {
        removeRunDependency('tessel title');
        // The data's own unpacking waits for the title's: one at a time through the decoders.
        Promise.resolve(Module.tesselData).then(function(data) {
          if (data) unpack(data.files, data.bytes, finished);
          else finished();
        });
      });
    });
  });

  return {
    // Whether the file at path may still come with the data file.
    coming: function(path) {
      return !done && !FS.analyzePath(path).exists;
    },
    // Resolves once the data file's files are in, or it is known that they never will be.
    all: allIn
  };
})();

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

  function gamepadPresent() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; i++)
      if (pads[i]) return true;
    return false;
  }

  var fonts = {};

  return {
    // Whether a screen that reads the file at path must wait for the data file first.
    fileComing: function(path) {
      return tesselFiles.coming(path);
    },
    // Resolves once the data file's files are in, or never will be.
    allFiles: function() {
      return tesselFiles.all;
    },

    // Resolves at once, or in a task of its own once the page has had its turn.
    nextSlice: function() {
      return new Promise(tesselSlices.next);
    },

    // Resolves at the next input event. A gamepad gives no events for its
    // buttons and is read at every frame while there is one; the browser
    // announces one when it appears.
    waitForInput: function() {
      return new Promise(function(resolve) {
        var frame = 0;
        wake = function() {
          cancelAnimationFrame(frame);
          tesselSlices.begin();
          resolve();
        };
        if (gamepadPresent())
          frame = requestAnimationFrame(wakeNow);
        // The page's hook, at the game's first wait: from now on the game takes every press itself.
        var reading = Module.onReading;
        Module.onReading = null;
        if (reading) reading();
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
    }
  };
})();
