// What a touch on the game was, from where it started and where it ended alone:
// a tap, which reaches the game as a click where the finger was; a swipe, which
// is the stick pushed the way the finger went; or nothing, when it moved too far
// for a tap and too little, or too aslant, for a swipe. A plain function of the
// touch's numbers; tests/web/gesture.test.mjs tries it on plain values.
(function() {
  'use strict';

  var TAP_LIMIT = 10;    // CSS pixels: a finger that moves less taps
  var SWIPE_LENGTH = 24; // CSS pixels: a finger that moves this far or more swipes

  // dx, dy: how far the finger went, in CSS pixels, right and down.
  function gesture(dx, dy) {
    var length = Math.sqrt(dx * dx + dy * dy);
    if (length < TAP_LIMIT) return {tap: true};
    if (length >= SWIPE_LENGTH && Math.abs(dx) >= 2 * Math.abs(dy)) return {key: dx > 0 ? 'ArrowRight' : 'ArrowLeft'};
    if (length >= SWIPE_LENGTH && Math.abs(dy) >= 2 * Math.abs(dx)) return {key: dy > 0 ? 'ArrowDown' : 'ArrowUp'};
    return {};
  }

  window.tesselGesture = {gesture: gesture};
})();
