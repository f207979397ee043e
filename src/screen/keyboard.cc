/*
 * Maps keystrokes to the signed codes the game compares, and passes keyboard waits on to the
 * platform.
 */
#include "screen/keyboard.h"

namespace zq {

KeyCode KeyCodeOf(KeyStroke stroke) {
  if (stroke.character != 0) return stroke.character;
  return static_cast<KeyCode>(-static_cast<int>(stroke.scan_code));
}

KeyCode ReadKey(Machine& m) {
  // Drains stale keys so only a fresh press answers.
  while (m.pc.TakeKey()) {
  }
  m.pc.WaitForKey();
  return KeyCodeOf(*m.pc.TakeKey());
}

void WaitForKeyOrTick(Machine& m) { m.pc.WaitForKeyOrTick(); }

void WaitForTypedKey(Machine& m) { m.pc.WaitForKey(); }

void CapsLockOn(Machine& m) { m.pc.SetCapsLock(true); }

}  // namespace zq
