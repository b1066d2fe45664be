// The page around the game: fits the canvas to the window at a whole scale,
// shows the handheld's controls on a touch screen, loads the game, and offers
// another game when one ends.
(function() {
  'use strict';
  var body = document.body;
  var canvas = document.getElementById('canvas');
  var pad = document.getElementById('pad');
  var keyCodes = {ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, Escape: 27, a: 65, b: 66, y: 89};
  var codes = {ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown', ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight',
               Escape: 'Escape', a: 'KeyA', b: 'KeyB', y: 'KeyY'};

  // The largest whole number of device pixels for each of the game's pixels
  // that fits beside the page's other parts, so every pixel stays sharp.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var used = 0;
    for (var node = body.firstElementChild; node; node = node.nextElementSibling) {
      if (node === canvas || node.tagName === 'SCRIPT' || node.id === 'over') continue;
      var style = getComputedStyle(node);
      if (style.display === 'none') continue;
      used += node.offsetHeight + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
    }
    var scale = Math.floor(Math.min((window.innerWidth - 16) * ratio / 320,
                                    (window.innerHeight - used - 16) * ratio / 240));
    scale = Math.max(1, scale);
    // On the root, not on the canvas: the game's SDL clears the canvas's own size.
    document.documentElement.style.setProperty('--canvas-width', 320 * scale / ratio + 'px');
    document.documentElement.style.setProperty('--canvas-height', 240 * scale / ratio + 'px');
  }
  window.addEventListener('resize', fit);

  function useTouch() {
    if (body.classList.contains('touch')) return;
    body.classList.add('touch');
    fit();
  }
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches) useTouch();
  window.addEventListener('touchstart', useTouch, {capture: true, passive: true});
  fit();

  // The on-screen controls are the keys: each press and release is a key's.
  function sendKey(type, key) {
    document.dispatchEvent(new KeyboardEvent(type, {key: key, code: codes[key], keyCode: keyCodes[key],
                                                    which: keyCodes[key], bubbles: true, cancelable: true}));
  }
  Array.prototype.forEach.call(pad.querySelectorAll('button'), function(button) {
    var key = button.getAttribute('data-key');
    function release() {
      if (!button.classList.contains('pressed')) return;
      button.classList.remove('pressed');
      sendKey('keyup', key);
    }
    button.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      if (button.classList.contains('pressed')) return;
      button.classList.add('pressed');
      sendKey('keydown', key);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  });

  // The game's keys never scroll the page.
  window.addEventListener('keydown', function(event) {
    if (event.key === ' ' || event.key.indexOf('Arrow') === 0) event.preventDefault();
  });

  function playAgain() {
    location.reload();
  }
  document.getElementById('again').addEventListener('click', playAgain);
  window.addEventListener('keydown', function(event) {
    if (body.classList.contains('over') && (event.key === 'Enter' || event.key === ' ')) playAgain();
  });

  window.Module = {
    canvas: canvas,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onGameOver: function() {
      body.classList.add('over');
      document.getElementById('again').focus();
    }
  };

  // The game's pictures and font come in one data file. Without it the game
  // still starts, as it does on a desktop whose res/ folder is missing.
  fetch('tessel.data').then(function(response) {
    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
    return response.arrayBuffer();
  }).catch(function(error) {
    console.warn('tessel: the data file could not be loaded (' + error.message + ').');
    return new ArrayBuffer(0);
  }).then(function(data) {
    window.Module.getPreloadedPackage = function() { return data; };
    var script = document.createElement('script');
    script.src = 'tessel.js';
    body.appendChild(script);
  });

  // Offline play, set up once the game has what it needs. Each visit also asks
  // for a new version at once; once installed, it shows from the next visit on.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').then(function(registration) {
        return registration.update();
      }).catch(function(error) {
        console.warn('tessel: no offline play, or no new version (' + error.message + ').');
      });
    });
  }
})();
