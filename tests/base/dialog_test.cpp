/*
 * Runs the dialog, wait cursor, message pump and clipboard functions against a fake window side,
 * so no real window is needed. The fixture installs the fake before each test; the engine's free
 * functions then reach it through the installed services, and the test reads back what the fake
 * recorded. Answers travel the other way: a test sets the fake's answer or clipboard first, then
 * checks what the engine makes of it.
 */
#include "engine/base/dialog.h"

#include <gtest/gtest.h>

#include "engine/base/system_services.h"

namespace neet {
namespace {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

// Records what the engine asked for and answers with a set button.
class FakeServices : public platform::WindowServices {
 public:
  void ProcessMessages() override { ++pumps; }
  // Hands out the new depth as the token. EndWaitCursor ignores its token and just counts down, so
  // a balanced pair brings the depth back to 0.
  int BeginWaitCursor() override { return ++cursorDepth; }
  void EndWaitCursor(int) override { --cursorDepth; }
  MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring& c, const std::wstring& t,
                               MessageIcon i, MessageButtons b) override {
    caption = c;
    text = t;
    icon = i;
    buttons = b;
    return answer;
  }
  std::wstring ClipboardText() override { return clipboard; }
  void SetClipboardText(const std::wstring& t) override { clipboard = t; }

  int pumps = 0;
  int cursorDepth = 0;
  std::wstring caption, text, clipboard;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  // Returned whichever buttons were asked for, so a test can feed in any result without a matching
  // button set.
  MessageResult answer = MessageResult::None;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallWindowServices(&fake_); }
  // Both the installed pointer and the dialog title outlive a single test. The pointer is cleared
  // here, while fake_ still exists, so that it never dangles, and the title is reset so the next
  // test does not inherit it.
  void TearDown() override {
    platform::InstallWindowServices(nullptr);
    SetDialogTitle(L"");
  }
  FakeServices fake_;
};

TEST_F(DialogTest, EmptyCaptionShowsTheCommonTitle) {
  SetDialogTitle(L"zarnip+ (64bit)");
  ShowDialog(nullptr, L"message", DT_INFORMATION, DB_OK);
  EXPECT_EQ(fake_.caption, L"zarnip+ (64bit)");
  EXPECT_EQ(fake_.text, L"message");
  // With five arguments the second is the caption and replaces the common title; the four-argument
  // form above passes only the text.
  ShowDialog(nullptr, L"own", L"message", DT_INFORMATION, DB_OK);
  EXPECT_EQ(fake_.caption, L"own");
}

TEST_F(DialogTest, KindsButtonSetsAndResultsMap) {
  const std::pair<TDialogType, MessageIcon> icons[] = {{DT_NONE, MessageIcon::None},
                                                       {DT_INFORMATION, MessageIcon::Information},
                                                       {DT_EXCLAMATION, MessageIcon::Exclamation},
                                                       {DT_QUESTION, MessageIcon::Question}};
  for (auto [type, icon] : icons) {
    ShowDialog(nullptr, L"t", type, DB_OK);
    EXPECT_EQ(fake_.icon, icon) << type;
  }
  const std::pair<TDialogButton, MessageButtons> sets[] = {{DB_OK, MessageButtons::Ok},
                                                           {DB_OKCANCEL, MessageButtons::OkCancel},
                                                           {DB_YESNO, MessageButtons::YesNo},
                                                           {DB_YESNOCANCEL, MessageButtons::YesNoCancel},
                                                           {DB_RETRYCANCEL, MessageButtons::RetryCancel}};
  for (auto [buttons, set] : sets) {
    ShowDialog(nullptr, L"t", DT_NONE, buttons);
    EXPECT_EQ(fake_.buttons, set) << buttons;
  }
  // The numbers are written out because callers receive a plain int: Yes has to arrive as 3 and No
  // as 4. Ok and Retry are checked too, although the Yes/No/Cancel set used below has no such
  // buttons.
  const std::pair<MessageResult, int> results[] = {{MessageResult::None, 0}, {MessageResult::Ok, 1},
                                                   {MessageResult::Cancel, 2}, {MessageResult::Yes, 3},
                                                   {MessageResult::No, 4}, {MessageResult::Retry, 5}};
  for (auto [answer, expected] : results) {
    fake_.answer = answer;
    EXPECT_EQ(ShowDialog(nullptr, L"t", DT_QUESTION, DB_YESNOCANCEL), expected);
  }
}

TEST_F(DialogTest, ServicesReachTheWindowSide) {
  ProcessMessages();
  EXPECT_EQ(fake_.pumps, 1);
  int token = BeginWaitCursor();
  EXPECT_EQ(fake_.cursorDepth, 1);
  EndWaitCursor(token);
  EXPECT_EQ(fake_.cursorDepth, 0);
  // The count depends on the machine, so only the lower bound is fixed.
  EXPECT_GE(NProcessorNum(), 1);
}

TEST_F(DialogTest, ClipboardIsXmlReadsUnicodeText) {
  // Looking like markup is not enough: the third text has tags but leaves b unclosed, so it is
  // refused. The last one is well formed and has non-ASCII characters in an attribute.
  const std::pair<std::wstring, bool> cases[] = {
      {L"", false},
      {L"plain text, not xml", false},
      {L"<a><b></a>", false},
      {L"<VL><Object name=\"\u30b3\u30de\u67a0\"/></VL>", true},
  };
  for (const auto& [text, expected] : cases) {
    fake_.clipboard = text;
    // A failure prints the clipboard length, which tells the rows apart: 0, 19, 10 or 29
    // characters.
    EXPECT_EQ(ClipboardIsXML(), expected) << platform::Services().ClipboardText().size();
  }
}

}  // namespace
}  // namespace neet
