/*
 * Drives the ring of key events alone under a fake clock, then through the hub, and checks which
 * keys count as held, the key mode they select and what a press or release returns. Press and
 * Release write the key-state table first and call the hub second. A test that writes only the
 * table imitates a release that went to another window; the hub catches up at its next key event
 * or when FollowKeysHeldElsewhere is called.
 */
#include "engine/input/key_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/manga_key_state.h"
#include "platform/os/virtual_keys.h"
#include "tests/input/hub_fixture.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

using namespace platform;

TEST(KeySequenceTest, RingKeepsTheLatestTwoEventsAcrossItsWrap) {
  testing_support::FakeClock clock(1000);
  // head 0 after 64 events: the pair sits in slots 62 and 63; head 1 after
  // 65 events: the pair straddles slots 63 and 0.
  for (int lone : {0, 1}) {
    SCOPED_TRACE(lone);
    CKeySequence keys;
    if (lone) {
      // G is never released, so the second round also shows that a key held since earlier does not
      // spoil the pair made by X.
      ASSERT_TRUE(keys.OnKeyDown('G'));
    }
    // 31 pairs make 62 events, which leaves the last two to X.
    for (int i = 0; i < 31; ++i) {
      ASSERT_TRUE(keys.OnKeyDown('B'));
      ASSERT_TRUE(keys.OnKeyUp('B'));
    }
    ASSERT_TRUE(keys.OnKeyDown('X'));
    clock.Advance(42);
    ASSERT_TRUE(keys.OnKeyUp('X'));
    EXPECT_EQ(keys.Index(0), lone ? 0 : 63);
    EXPECT_EQ(keys.Index(1), lone ? 63 : 62);
    uint32_t duration = 0;
    EXPECT_TRUE(keys.UniqueDownUp('X', &duration));
    EXPECT_EQ(duration, 42u);
    // B's pairs are still in the ring, but only the latest two events count.
    EXPECT_FALSE(keys.UniqueDownUp('B', &duration));
    // Going back further than the ring is long, here up to 196 events, must still give a valid
    // slot.
    for (int n = 0; n < 200; n += 7) {
      EXPECT_GE(keys.Index(n), 0);
      EXPECT_LT(keys.Index(n), CKeySequence::kSlots);
    }
  }
}

TEST(KeySequenceTest, RepeatsAndUnheldReleasesRecordNothing) {
  CKeySequence keys;
  EXPECT_TRUE(keys.NoKeydown());
  EXPECT_EQ(keys.String(), "");
  EXPECT_FALSE(keys.OnKeyUp(VK_SHIFT));
  EXPECT_TRUE(keys.OnKeyDown(VK_CONTROL));
  EXPECT_TRUE(keys.OnKeyDown(VK_SHIFT));
  EXPECT_FALSE(keys.OnKeyDown(VK_SHIFT));
  // 0x110 folds to 0x10, which is Shift and already held, so this counts as a repeat.
  EXPECT_FALSE(keys.OnKeyDown(VK_SHIFT + 0x100));  // folded to its low byte
  // Only two of the five calls were recorded, in slots 0 and 1; a refused event takes no slot.
  EXPECT_EQ(keys.Index(0), 1);
  // Held keys are listed by ascending code, not in the order of pressing: Ctrl (17) went down
  // first.
  EXPECT_EQ(keys.String(), "16,17,");
  // The held keys must match the set exactly; one too few or one too many fails.
  EXPECT_TRUE(keys.JustKeydown({VK_SHIFT, VK_CONTROL}));
  EXPECT_FALSE(keys.JustKeydown(VK_SHIFT));
  EXPECT_FALSE(keys.JustKeydown({VK_SHIFT, VK_CONTROL, VK_MENU}));
  uint16_t key = 0;
  bool down = false;
  keys.GetKey(&key, &down, nullptr, 1);
  EXPECT_EQ(key, VK_CONTROL);
  EXPECT_TRUE(down);
  // Each event keeps its own picture of the held keys: one event back, Ctrl was down and Shift was
  // not yet.
  EXPECT_EQ(keys.KeyState(1)[VK_SHIFT], 0);
  EXPECT_EQ(keys.KeyState(0)[VK_SHIFT], 1);
}

TEST(KeySequenceTest, ReleasesLostElsewhereAreSeenInTheKeyStateTable) {
  platform::ClearKeyState();
  EXPECT_TRUE(CKeySequence::NoKeydownRT());
  for (uint16_t key : {uint16_t('Q'), uint16_t('7'), uint16_t(VK_NONCONVERT), uint16_t(VK_F1 + 9),
                       uint16_t(VK_SUBTRACT)}) {
    platform::SetKeyDown(key, true);
    EXPECT_FALSE(CKeySequence::NoKeydownRT()) << key;
    platform::SetKeyDown(key, false);
  }
  platform::SetKeyDown(VK_F1 + 10, true);  // F11 is not among them
  EXPECT_TRUE(CKeySequence::NoKeydownRT());
  // The table outlives this test, so F11 must not stay down in it.
  platform::ClearKeyState();
}

// Key scripts through the hub: the key mode after each step.
TEST_F(HubTest, KeyScriptsSelectTheKeyMode) {
  struct Step {
    uint16_t key;
    bool down;
    int mode;
  };
  struct Case {
    const char* what;
    bool stamp;
    bool inside;
    std::vector<Step> steps;
  } cases[] = {
      {"Space, Shift, release Shift", false, true,
       {{VK_SPACE, true, 1}, {VK_SHIFT, true, 2}, {VK_SHIFT, false, 1}, {VK_SPACE, false, 0}}},
      {"Space+Ctrl, +Alt", false, true, {{VK_SPACE, true, 1}, {VK_CONTROL, true, 6}, {VK_MENU, true, 7}}},
      {"Space+Alt rotates", false, true, {{VK_SPACE, true, 1}, {VK_MENU, true, 2}}},
      {"Alt with the brush", false, true, {{VK_MENU, true, 8}, {VK_CONTROL, true, 3}}},
      {"Alt with the stamp", true, true, {{VK_MENU, true, 9}}},
      {"Shift inside the view", false, true, {{VK_SHIFT, true, 10}, {VK_CONTROL, true, 0}}},
      {"Shift outside the view", false, false, {{VK_SHIFT, true, 0}}},
      {"Shift with a letter", false, true, {{VK_SHIFT, true, 10}, {'Z', true, 0}}},
      {"A picks layers", false, true, {{'A', true, 11}, {'A', false, 0}}},
      {"Muhenkan rotates", false, true, {{VK_NONCONVERT, true, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some scripts end with keys still down, and the tool carries over from case to case, so the
    // hub, the table and the brush are all set again before each script.
    hub.InitStates(true);
    platform::ClearKeyState();
    if (c.stamp) MangaTool().SetBrushStamp();
    else MangaTool().SetBrushNormal();
    view.SetCursorInside(c.inside);
    for (const Step& s : c.steps) {
      if (s.down) Press(s.key);
      else Release(s.key);
      // The mode follows from the keys still held: in the first script, letting go of Shift
      // returns from 2 to 1 because Space is still down.
      EXPECT_EQ(hub.keyMode, s.mode) << "after key " << s.key << (s.down ? " down" : " up");
    }
  }
}

TEST_F(HubTest, ShiftCtrlIsInvertOnly) {
  Press(VK_SHIFT);
  Press(VK_CONTROL);
  // Held by reference, so the checks after Z read the state as it is then.
  const CMangaKeyState& k = hub.KeyState();
  EXPECT_TRUE(k.OnSelectInv());
  EXPECT_FALSE(k.OnSelectAdd());
  EXPECT_FALSE(k.OnSelectSub());
  EXPECT_FALSE(k.OnStraightBrush());
  EXPECT_TRUE(k.OnSelectable());
  EXPECT_FALSE(k.OnSelectNew());
  EXPECT_EQ(hub.keys.String(), "16,17,");
  Press('Z');
  EXPECT_FALSE(k.OnSelectable());
  EXPECT_FALSE(k.OnEraser());
}

TEST_F(HubTest, RepeatedPressAndUnheldReleaseChangeNothing) {
  Press(VK_SPACE);
  EXPECT_TRUE(hub.handRedrawDone);  // the full redraw for the hand drag
  // Any wait cursor opened during the press has been closed again.
  EXPECT_EQ(services.cursorDepth, 0);
  const int mode = hub.keyMode;
  // Marker texts, so that any write by the two ignored events would show.
  hub.statusText = L"s1";
  hub.statusText2 = L"s2";
  hub.hintText = L"h";
  const int cursors = services.waitCursors;
  // Called on the hub directly, which leaves the key-state table as it was: Space down and Q up.
  EXPECT_EQ(hub.OnKeyDown(&display, VK_SPACE), 0);
  EXPECT_EQ(hub.OnKeyUp(&display, 'Q'), 0);
  EXPECT_EQ(hub.keyMode, mode);
  EXPECT_EQ(hub.statusText, L"s1");
  EXPECT_EQ(hub.statusText2, L"s2");
  EXPECT_EQ(hub.hintText, L"h");
  EXPECT_EQ(services.waitCursors, cursors);
  // A matched release empties the tools' text and ends the hand redraw.
  Release(VK_SPACE);
  EXPECT_EQ(hub.statusText2, L"");
  EXPECT_FALSE(hub.handRedrawDone);
}

TEST_F(HubTest, ReleaseLostElsewhereIsRepaired) {
  Press(VK_SPACE);
  Press(VK_SHIFT);
  EXPECT_EQ(hub.keyMode, 2);
  // Space went up in another program: only Shift's release arrives.
  platform::SetKeyDown(VK_SPACE, false);
  // This one release must drop both keys. If Space stayed held, the mode would be 1, as it is for
  // Space alone.
  Release(VK_SHIFT);
  EXPECT_TRUE(hub.keys.NoKeydown());
  EXPECT_EQ(hub.keyMode, 0);
}

// A key let go while a dialog had the keyboard (the Ctrl of a Ctrl+S whose
// Save As dialog took the release) no longer combines with the keys held
// since: Space is the hand, not the zoom; a Shift held through it draws
// straight lines again at the next pointer event.
TEST_F(HubTest, KeysLetGoInAnotherWindowDoNotCombineWithLaterKeys) {
  view.SetCursorInside(true);
  Press(VK_CONTROL);
  platform::SetKeyDown(VK_CONTROL, false);
  Press(VK_SPACE);
  // Were Ctrl still counted, Space would give mode 6.
  EXPECT_EQ(hub.keyMode, 1);
  EXPECT_EQ(hub.keys.String(), "32,");
  Release(VK_SPACE);

  Press(VK_SHIFT);
  Press(VK_CONTROL);
  platform::SetKeyDown(VK_CONTROL, false);
  // No key event arrives here: the call itself finds Ctrl gone and moves the mode from 0, for
  // Shift with Ctrl, to 10, for Shift alone. The second call finds nothing left to follow and
  // returns false.
  EXPECT_TRUE(hub.FollowKeysHeldElsewhere(&display));
  EXPECT_EQ(hub.keyMode, 10);
  EXPECT_EQ(hub.keys.String(), "16,");
  EXPECT_FALSE(hub.FollowKeysHeldElsewhere(&display));
}

TEST_F(HubTest, EscGivesUpTheSnapCurveEdit) {
  align.SetBrush(alignBrushCurve);
  align.curve = {{1, 1}, {2, 2}, {3, 3}};
  align.curveCopy = {{5, 5}, {6, 6}};
  align.ellipse = false;
  align.ellipseSaved = true;
  hub.pressPoints = {{1, 2}};
  hub.pointsB = {{3, 4}};
  EXPECT_EQ(Press(VK_ESCAPE), 0);  // not editing
  EXPECT_TRUE(hub.pressPoints.empty());
  EXPECT_TRUE(hub.pointsB.empty());
  EXPECT_EQ(align.curve.size(), 3u);
  // Without this release the next Esc would be a repeat, which the hub ignores.
  Release(VK_ESCAPE);

  align.editing = true;
  EXPECT_EQ(Press(VK_ESCAPE), 0x40);
  // While editing, Esc puts back the saved two-point curve and the saved ellipse flag, and ends
  // the edit.
  EXPECT_EQ(align.curve.size(), 2u);
  EXPECT_EQ(align.curve[1].x, 6);
  EXPECT_TRUE(align.ellipse);
  EXPECT_FALSE(align.editing);
}

// Muhenkan tapped alone resets the view rotation.
TEST_F(HubTest, MuhenkanTapResetsTheRotation) {
  // A tap must be shorter than 200 ms. In the last case the clock runs from 0xffffff80 past zero
  // to 71, and the unsigned 32-bit difference is still 199.
  struct Case {
    const char* what;
    uint32_t start;
    uint32_t held;
    bool between;
    int result;
  } cases[] = {
      {"199 ms", 5000, 199, false, 0x10},
      {"200 ms", 5000, 200, false, 0},
      {"a key between", 5000, 50, true, 0},
      {"across the clock's wrap", 0xffffff80u, 199, false, 0x10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hub.InitStates(true);
    view.info->SetRot(1.0);
    clock.Set(c.start);
    Press(VK_NONCONVERT);
    if (c.between) {
      // At 50 ms the time would pass, but B's release now sits between Muhenkan's press and its
      // release, so it is no lone tap.
      Press('B');
      Release('B');
    }
    clock.Advance(c.held);
    EXPECT_EQ(Release(VK_NONCONVERT), c.result);
    EXPECT_EQ(view.info->rot, c.result ? 0.0 : 1.0);
  }
}

}  // namespace
}  // namespace neet
