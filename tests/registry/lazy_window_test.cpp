// A global window instance made on its first use.
#include "app/registry/lazy_window.h"

#include <gtest/gtest.h>

namespace {

struct Window {
  int id = 0;
};

LazyWindow<Window> Instance;
int made = 0;
Window* seenByHook = nullptr;
Window* seenWhileMaking = nullptr;

// The window is static, so its address is the same however often this runs; id, taken from made,
// tells how many times it was called.
Window* MakeWindow() {
  static Window window;
  window.id = ++made;
  return &window;
}
void Hook() { seenByHook = Instance.Made(); }
Window* MakeReachingItself() {
  // Asks for the instance while its maker is still running.
  seenWhileMaking = Instance.get();
  return MakeWindow();
}

class LazyWindowTest : public ::testing::Test {
 protected:
  LazyWindowTest() {
    made = 0;
    seenByHook = seenWhileMaking = nullptr;
  }
  // Instance outlives each test; assigning null also drops its maker, so none is carried into the
  // next test.
  ~LazyWindowTest() override { Instance = nullptr; }
};

TEST_F(LazyWindowTest, MadeOnceOnFirstUseThenTheHookSeesIt) {
  // With a maker set, Instance tests true before any window exists; Made() tells whether there is
  // one.
  Instance.SetMaker(&MakeWindow, &Hook);
  // Asking whether there is one makes nothing.
  EXPECT_TRUE(Instance);
  EXPECT_EQ(Instance.Made(), nullptr);
  EXPECT_EQ(made, 0);

  EXPECT_EQ(Instance->id, 1);
  EXPECT_EQ(seenByHook, Instance.Made()) << "the hook runs with the instance set";
  EXPECT_EQ((*Instance).id, 1);
  EXPECT_EQ(Instance.get()->id, 1);
  EXPECT_EQ(made, 1);
}

TEST_F(LazyWindowTest, AssigningAPointerDropsTheMaker) {
  Window own;
  Instance.SetMaker(&MakeWindow, &Hook);
  Instance = &own;
  EXPECT_EQ(Instance.get(), &own);
  Instance = nullptr;
  EXPECT_FALSE(Instance);
  EXPECT_EQ(Instance.get(), nullptr);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(seenByHook, nullptr);
}

TEST_F(LazyWindowTest, AWindowReachingItselfWhileMadeIsMadeOnce) {
  Instance.SetMaker(&MakeReachingItself);
  ASSERT_NE(Instance.get(), nullptr);
  // The inner get() gave null instead of calling the maker again, which would have recursed
  // without end.
  EXPECT_EQ(seenWhileMaking, nullptr);
  EXPECT_EQ(made, 1);
}

}  // namespace
