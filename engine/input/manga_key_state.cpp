/*
 * Turns the held keys of a key sequence into yes/no answers for the tools, and those into one mode
 * number. The predicates store nothing and ask again on each call. KeyModeFor wraps its sequence
 * in a short-lived CMangaKeyState and tests the predicates in turn, starting from 0.
 */
#include "engine/input/manga_key_state.h"

#include "engine/base/system_services.h"
#include "platform/os/virtual_keys.h"

namespace neet {

using namespace platform;

bool CMangaKeyState::OnSelectAdd() const { return m_keys->JustKeydown(VK_SHIFT); }
bool CMangaKeyState::OnSelectSub() const { return m_keys->JustKeydown(VK_CONTROL); }
bool CMangaKeyState::OnSelectInv() const { return m_keys->JustKeydown({VK_SHIFT, VK_CONTROL}); }
bool CMangaKeyState::OnSelectable() const {
  return m_keys->NoKeydown() || OnSelectAdd() || OnSelectSub() || OnSelectInv();
}
// Unrelated keys pass here: with only Z held this is true while OnSelectable is false, so it does
// not replace that check.
bool CMangaKeyState::OnSelectNew() const { return !OnSelectAdd() && !OnSelectSub() && !OnSelectInv(); }
bool CMangaKeyState::OnPenSize() const { return m_keys->JustKeydown({VK_MENU, VK_CONTROL}); }
bool CMangaKeyState::OnEraser() const { return m_keys->JustKeydown('Z'); }
bool CMangaKeyState::OnActive() const { return m_keys->JustKeydown('A'); }
bool CMangaKeyState::OnHandMove() const { return m_keys->JustKeydown(VK_SPACE); }
bool CMangaKeyState::OnHandRot() const {
  return m_keys->JustKeydown(VK_NONCONVERT) || m_keys->JustKeydown({VK_SPACE, VK_SHIFT}) ||
         m_keys->JustKeydown({VK_SPACE, VK_MENU});
}
bool CMangaKeyState::OnSpoit() const { return m_keys->JustKeydown(VK_MENU); }
bool CMangaKeyState::OnStampGet() const { return m_keys->JustKeydown(VK_MENU); }
bool CMangaKeyState::OnZoomIn() const { return m_keys->JustKeydown({VK_SPACE, VK_CONTROL}); }
bool CMangaKeyState::OnZoomOut() const { return m_keys->JustKeydown({VK_SPACE, VK_CONTROL, VK_MENU}); }
bool CMangaKeyState::OnStraightBrush() const { return m_keys->JustKeydown(VK_SHIFT); }
bool CMangaKeyState::AtClearPoints() { return IsKeydown(VK_ESCAPE); }

int KeyModeFor(const CKeySequence& sequence, bool stampTool, bool pointerInView) {
  const CMangaKeyState keys(&sequence);
  int mode = 0;
  // A later match overwrites an earlier one, but exact key sets keep them apart: Space+Ctrl+Alt
  // gives 7, not 1, 3 or 6. If a predicate accepted extra keys, this order would start to matter.
  if (keys.OnHandMove()) mode = 1;
  else if (keys.OnHandRot()) mode = 2;
  if (keys.OnPenSize()) mode = 3;
  if (keys.OnActive()) mode = 11;
  if (keys.OnZoomIn()) mode = 6;
  if (keys.OnZoomOut()) mode = 7;
  // Both predicates test Alt alone, so the tool picks the number.
  if (stampTool ? keys.OnStampGet() : keys.OnSpoit()) mode = stampTool ? 9 : 8;
  // Shift held outside the view leaves the mode at 0.
  if (pointerInView && keys.OnStraightBrush()) mode = 10;
  return mode;
}

}  // namespace neet
