// The page's decision on a touch of the game (web/gesture.js), on plain values:
// a tap, a swipe and which way, or nothing.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';

const window = {};
vm.runInNewContext(readFileSync(join(process.env.TESSEL_ROOT, 'web', 'gesture.js'), 'utf8'), {window, Math});
const {gesture} = window.tesselGesture;

test('a touch is a tap, a swipe one way, or nothing, by how far and which way the finger went', () => {
  const cases = [
    ['a finger that stays', 0, 0, {tap: true}],
    ['just under the tap\'s limit', 9.9, 0, {tap: true}],
    ['just under it, aslant', 7, 7, {tap: true}],
    ['at the tap\'s limit: too far for a tap, too short for a swipe', 10, 0, {}],
    ['just short of a swipe', 23.9, 0, {}],
    ['a swipe right at its least', 24, 0, {key: 'ArrowRight'}],
    ['a swipe left', -40, 5, {key: 'ArrowLeft'}],
    ['a swipe down', 3, 60, {key: 'ArrowDown'}],
    ['a swipe up', 0, -24, {key: 'ArrowUp'}],
    ['twice as far across as down is across', 40, 20, {key: 'ArrowRight'}],
    ['twice as far up as across is up', -15, -30, {key: 'ArrowUp'}],
    ['a little less than twice: aslant, nothing', 40, 21, {}],
    ['on the diagonal: nothing', 30, -30, {}],
  ];
  // Spread into this realm's objects: the script ran in a context of its own.
  for (const [what, dx, dy, expected] of cases) assert.deepEqual({...gesture(dx, dy)}, expected, what);
});
