// The page around the game: lays it out for the screen it is on (web/layout.js),
// shows the handheld's controls on a touch screen, turns swipes on the game into
// the stick and taps into clicks (web/gesture.js), shows the title while it
// loads the game (web/picture.js) and keeps a press on it for the game, and
// offers another game when one ends.
(function() {
  'use strict';
  var body = document.body;
  var root = document.documentElement;
  var canvas = document.getElementById('canvas');

  // Where everything goes, now and whenever the screen turns or changes size.
  function layout() {
    // Reading the page's own boxes makes the browser lay the page out for the script
    // and again once the script has moved things, a long wait on a slow phone: the
    // safe area is read from a style, and a line's width is measured as text.
    function safeInsets() {
      var style = getComputedStyle(document.getElementById('safe'));
      function inset(side) {
        return parseFloat(style.getPropertyValue('--safe-' + side)) || 0;
      }
      return {top: inset('top'), right: inset('right'), bottom: inset('bottom'), left: inset('left')};
    }

    // Whether a line of text fits whole in a width, measured as the browser draws it.
    var measure = null;
    function fitsWhole(element, width) {
      var style = getComputedStyle(element);
      measure = measure || document.createElement('canvas').getContext('2d');
      measure.font = [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].join(' ');
      return measure.measureText(element.textContent).width <= width;
    }

    // On the root, not on the canvas: the game's SDL clears the canvas's own size.
    function place(name, value) {
      root.style.setProperty('--' + name, value + 'px');
    }

    function fit() {
      var touch = body.classList.contains('touch');
      var at = window.tesselLayout.layout({
        width: window.innerWidth, height: window.innerHeight, ratio: window.devicePixelRatio || 1, touch: touch,
        insets: safeInsets(), heading: 28, hint: 21, touchHint: 18});
      body.setAttribute('data-layout', at.mode);
      body.setAttribute('data-columns', at.columns || 2);
      place('canvas-x', at.canvas.x);
      place('canvas-y', at.canvas.y);
      place('canvas-width', at.canvas.width);
      place('canvas-height', at.canvas.height);
      if (!touch) {
        place('heading-y', at.heading.y);
        place('hint-y', at.hint.y);
        return;
      }
      // Too short a screen for the controls: the page asks for the device to be turned.
      if (at.mode === 'turn') return;
      place('unit', at.unit);
      place('gap', at.gap);
      place('button', at.button);
      place('stick-x', at.stick.x);
      place('stick-y', at.stick.y);
      place('buttons-x', at.buttons.x);
      place('buttons-y', at.buttons.y);
      place('quit-x', at.quit.x);
      place('quit-y', at.quit.y);
      // The line on how to play by touch shows where it has room, and only whole.
      place('touch-hint-y', at.hint ? at.hint.y : 0);
      body.classList.toggle('hint-room', !!at.hint && fitsWhole(document.getElementById('touch-hint'), at.canvas.width));
    }
    // Turning the device lays the page out again; the game goes on as it was.
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);

    function useTouch() {
      if (body.classList.contains('touch')) return;
      body.classList.add('touch');
      fit();
    }
    window.addEventListener('touchstart', useTouch, {capture: true, passive: true});
    // Laid out once as the page opens: each layout holds the page a while on a slow phone.
    if (touchScreen()) useTouch();
    else fit();
  }

  // Whether the page is on a touch screen from the first: where the primary pointer
  // is coarse, and in WebKit wherever any is, for WebKitGTK calls its pointer fine on a
  // phone too. A desktop with a touch screen beside its mouse keeps the keys' layout
  // in the other engines until it is touched.
  function touchScreen() {
    if (!window.matchMedia) return false;
    if (matchMedia('(pointer: coarse)').matches) return true;
    return navigator.vendor === 'Apple Computer, Inc.' && matchMedia('(any-pointer: coarse)').matches;
  }

  // A short buzz for a press made with a finger, where the browser has one; never for a mouse.
  function buzz() {
    if (navigator.vibrate) navigator.vibrate(12);
  }

  // The page's own controls are the keys: each press and release is a key's.
  var keyCodes = {ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, Escape: 27, a: 65, b: 66, y: 89};
  var codes = {ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown', ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight',
               Escape: 'Escape', a: 'KeyA', b: 'KeyB', y: 'KeyY'};
  function sendKey(type, key) {
    document.dispatchEvent(new KeyboardEvent(type, {key: key, code: codes[key], keyCode: keyCodes[key],
                                                    which: keyCodes[key], bubbles: true, cancelable: true}));
  }

  // Every key passes here before the game sees it: a held key repeats in the
  // browser, and on the handheld a held control gives one press; the game's keys
  // never scroll the page; on the end screen Enter and Space play again.
  function keys() {
    window.addEventListener('keydown', function(event) {
      if (event.repeat) {
        event.preventDefault();
        event.stopImmediatePropagation();
        return;
      }
      if (event.key === ' ' || event.key.indexOf('Arrow') === 0) event.preventDefault();
      if (body.classList.contains('over') && (event.key === 'Enter' || event.key === ' ')) playAgain();
    }, true);
  }

  // The handheld's controls on a touch screen: each finger holds its own until it
  // lifts, or leaves the screen. A finger presses as it lands, by the touch's own
  // events or its pointer's, whichever the engine sends first: WebKit gives a touch
  // no pointer of its own, and a mouse's events only once the finger has lifted,
  // which the touch's refused default leaves unsent. A mouse presses by its pointer.
  function panelButtons() {
    Array.prototype.forEach.call(document.querySelectorAll('.pad button[data-key]'), function(button) {
      var key = button.getAttribute('data-key');
      function press(byFinger) {
        if (button.classList.contains('pressed')) return;
        button.classList.add('pressed');
        if (byFinger) buzz();
        sendKey('keydown', key);
      }
      function release() {
        if (!button.classList.contains('pressed')) return;
        button.classList.remove('pressed');
        sendKey('keyup', key);
      }
      button.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
        press(event.pointerType === 'touch');
      });
      button.addEventListener('touchstart', function(event) {
        if (event.cancelable) event.preventDefault();
        press(true);
      }, {passive: false});
      ['pointerup', 'pointercancel', 'lostpointercapture', 'touchend', 'touchcancel'].forEach(function(type) {
        button.addEventListener(type, release);
      });
    });
    document.addEventListener('contextmenu', function(event) { event.preventDefault(); });

    // Full screen, where the browser allows it.
    var fullscreen = document.getElementById('fullscreen');
    if (document.fullscreenEnabled && root.requestFullscreen) {
      fullscreen.hidden = false;
      fullscreen.addEventListener('click', function() {
        if (document.fullscreenElement) document.exitFullscreen();
        else root.requestFullscreen({navigationUI: 'hide'}).catch(function() {});
      });
    }
  }

  // Whether the game's last click came from a finger: a tap that moves pieces buzzes, a mouse's click never.
  var tapped = false;

  // A touch on the game: a swipe is the stick, the piece moving the way the
  // finger went, so a swipe from a piece beside the hole toward the hole moves
  // that piece; a tap reaches the game as a mouse's left click where it was, as
  // a click on the desktop does, and the game decides what a click moves; one
  // in between, or aslant, or cut short by the browser, does nothing.
  function touch() {
    var swipe = null;
    function touchOf(list, id) {
      for (var i = 0; i < list.length; i++)
        if (list[i].identifier === id) return list[i];
      return null;
    }
    function mouse(type, x, y) {
      canvas.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0}));
    }
    function onGameTouch(event) {
      if (event.target !== canvas) return;
      // The game's SDL would take every touch for a mouse press; the page decides instead.
      event.stopPropagation();
      if (event.cancelable) event.preventDefault();
      if (event.type === 'touchstart') {
        if (!swipe) {
          var first = event.changedTouches[0];
          swipe = {id: first.identifier, x: first.clientX, y: first.clientY};
        }
        return;
      }
      var ended = swipe && touchOf(event.changedTouches, swipe.id);
      if (!ended || event.type === 'touchmove') return;
      var start = swipe;
      swipe = null;
      if (event.type === 'touchcancel') return;
      var made = window.tesselGesture.gesture(ended.clientX - start.x, ended.clientY - start.y);
      if (made.tap) {
        tapped = true;
        mouse('mousedown', start.x, start.y);
        mouse('mouseup', start.x, start.y);
      } else if (made.key) {
        buzz();
        sendKey('keydown', made.key);
        sendKey('keyup', made.key);
      }
    }
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
      window.addEventListener(type, onGameTouch, {capture: true, passive: false});
    });
    window.addEventListener('mousedown', function(event) {
      if (event.target === canvas && event.isTrusted) tapped = false;
    }, true);
  }

  function playAgain() {
    location.reload();
  }

  // A pad's A or START plays again: the standard layout's bottom button and start,
  // pressed anew, not the START that ended the game and may still be held.
  function padPlaysAgain(held) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var now = false;
    for (var i = 0; i < pads.length; i++) {
      var buttons = pads[i] && pads[i].mapping === 'standard' ? pads[i].buttons : [];
      now = now || [0, 9].some(function(n) { return buttons[n] && buttons[n].pressed; });
    }
    if (now && !held) playAgain();
    else requestAnimationFrame(function() { padPlaysAgain(now); });
  }

  // The end of the game: the page offers another, by a click, a key or a pad.
  function gameOver() {
    body.classList.add('over');
    document.getElementById('again').focus();
    padPlaysAgain(true);
  }

  // Offline play, set up once the game shows its first frame: the worker's
  // install fetches every file again, which would only hold that frame back.
  // Each visit also asks for a new version at once; once installed, it shows
  // from the next visit on. A visit without the network cannot ask, and needs
  // nothing new: only an offline copy that could not be installed is said, once.
  // The body's data-offline says when the visit's check is done.
  function serviceWorker() {
    if (!('serviceWorker' in navigator)) return;
    var installFailed = false;
    function watchInstall(worker) {
      if (!worker) return;
      var installed = false;
      worker.addEventListener('statechange', function() {
        if (worker.state === 'installed' || worker.state === 'activated') installed = true;
        if (worker.state !== 'redundant' || installed || installFailed) return;
        installFailed = true;
        console.warn('tessel: no offline play (its copy could not be kept).');
      });
    }
    navigator.serviceWorker.register('sw.js').then(function(registration) {
      watchInstall(registration.installing);
      registration.addEventListener('updatefound', function() {
        watchInstall(registration.installing);
      });
      return registration.update().catch(function() {
        // No network, or no answer: the copy in hand plays on, and the next visit asks again.
      });
    }).catch(function(error) {
      console.warn('tessel: no offline play (' + error.message + ').');
    }).then(function() {
      body.setAttribute('data-offline', 'checked');
    });
  }

  // A file's body, as an array buffer or JSON, or a failure that names the host's answer.
  function bodyOf(response, as) {
    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
    return response[as]();
  }
  function fetched(file, as) {
    return fetch(file).then(function(response) { return bodyOf(response, as); });
  }

  // The title's picture comes first, in a file of its own, and the page shows it
  // as the game would, while the game's files come: the game's own title frame
  // is the same picture. Its bytes, or null where it could not be had; a picture
  // of another kind or size the page leaves to the game.
  function showTitle(asked) {
    return asked.then(function(response) { return bodyOf(response, 'arrayBuffer'); }).then(function(bytes) {
      var picture = new Uint8Array(bytes);
      var bmp = window.tesselPicture.layout(picture);
      if (bmp && bmp.width === canvas.width && bmp.height === canvas.height)
        window.tesselPicture.draw(canvas.getContext('2d', {willReadFrequently: true}), picture, bmp);
      return bytes;
    }, function(error) {
      console.warn('tessel: the title\'s picture could not be loaded (' + error.message + ').');
      return null;
    });
  }

  // Until the game reads its input, the page keeps the first press of a key, or
  // of the mouse on the game, and hands it to the game then, with its release
  // where that came too: a press on the title the page shows starts the game as
  // soon as the game has come. What follows it was pressed on a title, not on a
  // game the player has seen, and goes nowhere. A gamepad shows itself only
  // with a press, which the game never takes, here as anywhere. The body's
  // data-game says when the game takes every press itself.
  function holdPresses() {
    var first = null;
    var released = null;
    var ends = {keydown: 'keyup', mousedown: 'mouseup'};
    var types = ['keydown', 'keyup', 'mousedown', 'mouseup'];
    function hold(event) {
      var onGame = event.type.indexOf('mouse') !== 0 || event.target === canvas;
      if (!first && ends[event.type] && onGame) first = event;
      else if (first && !released && event.type === ends[first.type] &&
               (event.type === 'keyup' ? event.key === first.key : event.button === first.button)) released = event;
      event.stopImmediatePropagation();
    }
    types.forEach(function(type) { window.addEventListener(type, hold, true); });
    function again(event) {
      if (event.type.indexOf('key') === 0) {
        document.dispatchEvent(new KeyboardEvent(event.type, {key: event.key, code: event.code, keyCode: event.keyCode,
                                                              which: event.which, bubbles: true, cancelable: true}));
      } else {
        canvas.dispatchEvent(new MouseEvent(event.type, {clientX: event.clientX, clientY: event.clientY,
                                                         button: event.button, bubbles: true, cancelable: true}));
      }
    }
    return function reading() {
      types.forEach(function(type) { window.removeEventListener(type, hold, true); });
      body.setAttribute('data-game', 'reading');
      if (first) again(first);
      if (released) again(released);
    };
  }

  // The game's pictures and font come in one data file, with a listing of where
  // each lies in it, fetched after the game itself, as begin() says: the title
  // reads its input without them, and the game waits for them only when a screen
  // needs them. Without them the game still starts, as it does on a desktop whose res/
  // folder is missing. The game is handed the page's hooks: when it reads its
  // input, where a click of a finger slid pieces, and the end.
  function startUp(title, reading) {
    // The game would ask for its compiled half only once its script has run: the page asks for both at once.
    var compiledAsked = fetch('tessel.wasm');
    var compiled = compiledAsked.then(function(response) { return bodyOf(response, 'arrayBuffer'); });
    var data = Promise.race([after(CODE_SENT_BYTES), compiledAsked.catch(function() {})]).then(function() {
      return Promise.all([fetched('tessel.data', 'arrayBuffer'), fetched('tessel.files.json', 'json')]);
    }).then(function(both) {
      return {bytes: both[0], files: both[1].files};
    }, function(error) {
      console.warn('tessel: the data file could not be loaded (' + error.message + ').');
      return null;
    });
    window.Module = {
      canvas: canvas,
      instantiateWasm: function(imports, receive) {
        compiled.then(function(bytes) {
          return WebAssembly.instantiate(bytes, imports);
        }).then(function(made) {
          receive(made.instance, made.module);
        }, function(error) {
          console.warn('tessel: the game could not be loaded (' + error.message + ').');
        });
        return {};
      },
      tesselTitle: title,
      tesselData: data,
      onReading: reading,
      print: function(text) { console.log(text); },
      printErr: function(text) { console.warn(text); },
      onClickSlid: function() {
        if (tapped) buzz();
      },
      onGameOver: gameOver,
      postRun: serviceWorker
    };
    var game = document.createElement('script');
    game.src = 'tessel.js';
    document.body.appendChild(game);
  }

  // Runs then once the page has painted itself: once the browser has said so, where it
  // tells of its paints (of its largest so far, or of its first with content), else
  // once the first frame is painted (a task queued in the frame's callbacks runs after its paint).
  function afterFirstPaint(then) {
    var types = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
    var type = ['largest-contentful-paint', 'paint'].filter(function(t) { return types.indexOf(t) >= 0; })[0];
    if (!type) {
      requestAnimationFrame(function() { setTimeout(then, 0); });
      return;
    }
    var painted = new PerformanceObserver(function(list) {
      var entries = list.getEntries().filter(function(entry) { return entry.name !== 'first-paint'; });
      if (!entries.length) return;
      painted.disconnect();
      then();
    });
    painted.observe({type: type, buffered: true});
  }

  // The page's icon and the web app's manifest, with its icons, once the game reads
  // its input: a browser fetches them as soon as it hears of them, and on a slow
  // link each byte of theirs before then is one the title and the game wait for.
  function linkIcons() {
    document.getElementById('icon').href = 'icon-192.png';
    var link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.appendChild(link);
  }

  // About what a host sends, with gzip, of the title's file, and of the game's
  // script and compiled half together.
  var TITLE_SENT_BYTES = 35000;
  var CODE_SENT_BYTES = 51000;

  // How long so many bytes take to come once their first has, in ms: at the
  // rate the browser sees on its link (Chromium's estimate), or else at the rate
  // the page's own bytes came at. Nothing where neither is known.
  function transfer(bytes) {
    var link = navigator.connection;
    if (link && link.downlink > 0) return Math.min(bytes * 8 / (link.downlink * 1000), 2000);
    var page = window.performance && performance.getEntriesByType && performance.getEntriesByType('navigation')[0];
    var took = page ? page.responseEnd - page.responseStart : 0;
    if (!page || !page.encodedBodySize || !(took > 0)) return 0;
    return Math.min(bytes * took / page.encodedBodySize, 2000);
  }

  // Resolves once so many bytes would have come, for the next request to be
  // asked for as long before their end as it waits for its first byte.
  function after(bytes) {
    return new Promise(function(done) { setTimeout(done, transfer(bytes)); });
  }

  // Everything is asked for once the page has painted itself: a slow phone on a
  // slow network would otherwise share its first moments between the page and
  // the game's files, and show the page later for nothing. A visit that the
  // offline copy serves asks the network for nothing, and begins at once. One
  // file at a time has the link, in the order they are needed: the title's
  // picture, the game, its data. Each next is asked for as long before the one
  // before it ends as it waits for its first byte, so that the link is never
  // idle for that wait: once the one before would have come, or as soon as its
  // answer has begun, where that is sooner.
  function begin(reading) {
    var asked = fetch('tessel-title.data');
    var title = showTitle(asked);
    var started = false;
    function next() {
      if (started) return;
      started = true;
      startUp(title, function() {
        reading();
        linkIcons();
      });
    }
    asked.then(next, next);
    after(TITLE_SENT_BYTES).then(next);
  }

  layout();
  keys();
  var reading = holdPresses();
  panelButtons();
  touch();
  document.getElementById('again').addEventListener('click', playAgain);
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) begin(reading);
  else afterFirstPaint(function() { begin(reading); });
})();
