// The pattern page of the brush palette driven headless: the groups of a
// first start, adding from a file and by dropping, the remembered place of
// each group, deleting, renaming, moving and creating groups.
#include "engine/image/png_writer.h"
#include "engine/image/tiff_file.h"
#include "engine/brush/manga_tool.h"
#include "engine/panels/scroll_bar_fit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/brushlayer/pattern_data.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_move_item.h"
#include "app/windows/form_name.h"
#include "app/windows/form_texture_name.h"
#include "engine/base/messages/messages_window.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/qt_strings.h"
#include "tests/brushlayer/qt/form_brush_fixture.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/unread_tiff.h"

namespace {

using namespace form_brush_testing;
namespace fs = std::filesystem;

// Adds to the dialog fixture what the pattern page needs: reaching the page through the tool,
// filling groups with pictures and finding groups by name. Groups are folders under pattern in the
// fixture's temporary directory, so a test can compare the list in the form with the files on
// disk. Each test starts with CreatePatternPage, which creates the form that the other helpers
// work on.
class FormBrushPatternsTest : public FormBrushDialogsTest {
 protected:
  // Goes by way of the selection tool, since ChangeMode takes the page from the tool. A failed
  // ASSERT in here leaves only this helper; the calling test still runs on.
  void CreatePatternPage() {
    Create();
    neet::MangaTool().SetSelectRect();
    form.ChangeMode();
    ASSERT_EQ(form.Page(), 1);
  }
  // The tool chooses the page.
  void ToPage(bool patterns) {
    if (patterns)
      neet::MangaTool().SetSelectRect();
    else
      neet::MangaTool().SetBrushNormal();
    form.ChangeMode();
  }
  // A window of 200 × 250 showing group B with n small patterns added.
  void ShowPatterns(int n, const char* prefix) {
    form.resize(200, 250);
    // Lets Qt deliver the pending resize and layout events, so that what follows works with the
    // list's new size.
    QApplication::processEvents();
    Show("B");
    std::vector<std::wstring> files;
    // The names run from prefix0.png upwards and must differ within the group, because a name
    // already taken there is refused.
    for (int i = 0; i < n; ++i) files.push_back(Picture((prefix + std::to_string(i) + ".png").c_str(), 4, 4));
    form.DropFiles(files);
  }
  fs::path Group(const char* name) const { return dir.path() / "pattern" / name; }
  // Looks the group up by its shown text, as the order of the groups is the file system's. An
  // index goes stale once a group is created, so ask again after that; -1 means no such group.
  int G(const char* name) const {
    for (int i = 0; i < form.ComboBoxPattern()->count(); ++i)
      if (form.ComboBoxPattern()->itemText(i) == QString::fromUtf8(name)) return i;
    return -1;
  }
  void Show(const char* group) {
    form.ComboBoxPattern()->setCurrentIndex(G(group));
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent by hand to stand for that pick.
    Q_EMIT form.ComboBoxPattern()->activated(G(group));
  }
  // Writes the file beside the pattern folder, not in a group, so a copy found in a group was put
  // there by the form. A second call with the same name overwrites the first file. The check is an
  // EXPECT because gtest's fatal assertions need a function that returns void.
  std::wstring Picture(const char* name, int w, int h) {
    neet::CImage32 image(w, h);
    image.Fill(neet::TBpp32{40, 80, 120, 255});
    const fs::path path = dir.path() / name;
    EXPECT_TRUE(neet::SavePng32(path.wstring(), &image, nullptr));
    return path.wstring();
  }
};

TEST_F(FormBrushPatternsTest, FirstStartShowsTheDefaultGroups) {
  CreatePatternPage();
  // Four entries here and four different names found in the loop below mean that no further group
  // exists.
  EXPECT_EQ(form.ComboBoxPattern()->count(), 4);
  for (const char* name : {"--", "A", "B", "C"}) {
    EXPECT_NE(G(name), -1) << name;
    EXPECT_TRUE(fs::is_directory(Group(name) / "thumb")) << name;
    EXPECT_TRUE(fs::is_directory(Group(name) / "loop")) << name;
  }
  EXPECT_EQ(form.ComboBoxPattern()->currentIndex(), 0);
  EXPECT_EQ(form.windowTitle(), neet::ToQString(BrushStr(18)));
  // Run before the actions are read, so that they are seen as the menu would offer them when no
  // pattern has been added yet.
  form.PatternItemClick();
  for (QAction* a : form.PatternMenu()->actions()) {
    // The actions are matched by object name, so these strings have to follow any renaming in the
    // form; an action that matches none of them is not checked.
    if (a->objectName() == "PatternDeleteItem" || a->objectName() == "PatternNameItem" ||
        a->objectName() == "PatternMoveItem" || a->objectName() == "PatternAddDocumentItem") {
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    }
  }
}

TEST_F(FormBrushPatternsTest, AddFromFileAndByDropping) {
  CreatePatternPage();
  Show("A");
  testing_support::FakeFileDialogs dialogs;
  // Queued ahead of the call, because TextureAddDialog asks for its file while it runs.
  dialogs.answers.push_back({true, {Picture("leaf.png", 20, 10)}});
  form.TextureAddDialog();
  ASSERT_EQ(form.Textures().size(), 1u);
  EXPECT_EQ(form.TextureView().ActiveIndex(), 0);
  EXPECT_TRUE(fs::exists(Group("A") / "leaf.png"));
  EXPECT_EQ(form.Textures()[0].thumbnail.Width(), 50);
  // The 20 × 10 picture is enlarged to the full 50 pixels of width and so to 25 of height. The 25
  // rows left over give 12.5 above it, rounded to 13, which makes row 12 the last transparent one.
  EXPECT_EQ(form.Textures()[0].thumbnail.PixelGet(25, 12).a, 0) << "20 × 10 placed at (0, 13)";

  form.DropFiles({Picture("stone.png", 8, 8), Picture("leaf.png", 4, 4), (dir.path() / "none.png").wstring()});
  ASSERT_EQ(form.Textures().size(), 2u) << "the taken name and the missing file are not added";
  // The missing file was dropped after leaf.png, so a message about it would stand at the back
  // instead of this one.
  EXPECT_EQ(services.texts.back(), BrushStr(19) + L"\n\nleaf.png");
  EXPECT_EQ(form.TextureView().ActiveIndex(), 1);
  EXPECT_EQ(form.Textures()[1].name, L"stone.png");

  // A picture beyond the size limits is said so, chosen or dropped; one
  // that cannot be read is passed over in silence.
  const fs::path huge = dir.path() / "huge.png";
  // The file stops shortly after the start of a PNG and holds no picture data, so the refusal has
  // to come from the size its header declares, before any pixels are decoded.
  ASSERT_TRUE(testing_support::WriteFileBytes(huge.string(), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                                              'I', 'H', 'D', 'R', 0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60, 8,
                                                              6, 0, 0, 0}));
  const size_t told = services.texts.size();
  dialogs.answers.push_back({true, {huge.wstring()}});
  form.TextureAddDialog();
  form.DropFiles({huge.wstring(), (dir.path() / "none.png").wstring()});
  EXPECT_EQ(form.Textures().size(), 2u);
  // One message from the dialog and one from the drop. The missing none.png adds none, which is
  // also why the last text still names huge.png.
  ASSERT_EQ(services.texts.size(), told + 2);
  EXPECT_EQ(services.texts.back(), BrushStr(24) + L"\n\nhuge.png");
  EXPECT_FALSE(fs::exists(Group("A") / "huge.png"));
}

// A page saved as TIFF and dropped on the page is a pattern like any other:
// still listed, with its pictures, when its group is shown again.
TEST_F(FormBrushPatternsTest, ADroppedTiffStaysInItsGroup) {
  CreatePatternPage();
  Show("A");
  neet::CImageTile32 page;
  ASSERT_TRUE(page.Resize(12, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) page.PixelSet(x, y, neet::TBpp32{40, 80, 120, 255});
  const fs::path tiff = dir.path() / "page.tif";
  ASSERT_TRUE(neet::SaveTiff24(&page, 72, tiff.wstring(), nullptr));
  form.DropFiles({tiff.wstring()});
  ASSERT_EQ(form.Textures().size(), 1u);
  // Going to another group and back makes the form list A anew, so the check does not rest on the
  // entry the drop itself made.
  Show("B");
  Show("A");
  ASSERT_EQ(form.Textures().size(), 1u) << "the added pattern is listed again";
  EXPECT_EQ(form.Textures()[0].name, L"page.tif");
  // The page is only 12 pixels wide: 50 and 256 are the widths of the thumbnail and the loop image
  // made from it, which shows that both pictures were produced.
  EXPECT_EQ(form.Textures()[0].thumbnail.Width(), 50);
  EXPECT_EQ(form.Textures()[0].loopImage.Width(), 256);
}

// A TIFF of a kind not read adds nothing, and says why, chosen or dropped.
TEST_F(FormBrushPatternsTest, ATiffOfAKindNotReadIsNamedAsSuch) {
  CreatePatternPage();
  Show("A");
  const fs::path lzw = dir.path() / "lzw.tif";
  ASSERT_TRUE(testing_support::WriteCompressedTiff(lzw.wstring()));
  testing_support::FakeFileDialogs dialogs;
  dialogs.answers.push_back({true, {lzw.wstring()}});
  const size_t told = services.texts.size();
  form.TextureAddDialog();
  form.DropFiles({lzw.wstring()});
  EXPECT_TRUE(form.Textures().empty());
  EXPECT_FALSE(fs::exists(Group("A") / "lzw.tif"));
  ASSERT_EQ(services.texts.size(), told + 2);
  EXPECT_EQ(services.texts.back(), MainStr(49) + L"\n\nlzw.tif");
  // The comparison above would hold for whatever text the table gives under 49, so the wording is
  // checked separately for the file kind.
  EXPECT_NE(MainStr(49).find(L"TIFF"), std::wstring::npos);
}

TEST_F(FormBrushPatternsTest, DeletingKeepsTheIndexAndGroupsRememberTheirPlace) {
  CreatePatternPage();
  Show("B");
  form.DropFiles({Picture("a.png", 4, 4), Picture("b.png", 4, 4), Picture("c.png", 4, 4)});
  ASSERT_EQ(form.Textures().size(), 3u);
  form.TextureView().SetActiveIndex(1);
  // Taken from the list rather than written as c.png, so the test does not depend on the order in
  // which the patterns are listed. With the middle one of three deleted, index 1 stays and now
  // means this name.
  const std::wstring third = form.Textures()[2].name;
  form.PatternDeleteItemClick();
  ASSERT_EQ(form.Textures().size(), 2u);
  EXPECT_EQ(form.Textures()[size_t(form.TextureView().ActiveIndex())].name, third);
  // A search backwards from position 0 can match only at the very start, so a result of 0 means
  // the text begins with the question.
  EXPECT_EQ(services.texts.back().rfind(BrushStr(21) + L"\n\n", 0), 0u);
  form.TextureView().SetActiveIndex(1);
  form.PatternDeleteItemClick();
  EXPECT_EQ(form.TextureView().ActiveIndex(), 0) << "the last one deleted: the first becomes active";
  // Up to here the question was answered so that the deletion went ahead. The new answer stays in
  // force for the rest of the test, which deletes nothing more.
  services.answer = platform::MessageResult::Cancel;
  form.PatternDeleteItemClick();
  EXPECT_EQ(form.Textures().size(), 1u);

  form.DropFiles({Picture("d.png", 4, 4), Picture("e.png", 4, 4)});
  form.TextureView().SetActiveIndex(2);
  // Records the place for group B while B is still shown; Show("C") then replaces the list and its
  // active index.
  form.UpdatePatternListState();
  Show("C");
  EXPECT_EQ(form.Textures().size(), 0u);
  Show("B");
  EXPECT_EQ(form.TextureView().ActiveIndex(), 2) << "the group's remembered pattern";
}

// A new group may be listed among the others (the file system's order):
// each group still comes back at its own remembered pattern.
TEST_F(FormBrushPatternsTest, ANewGroupLeavesTheOthersTheirPlaces) {
  CreatePatternPage();
  const char* const groups[] = {"--", "A", "B", "C"};
  // Group n gets n patterns and is left at its last, so the remembered indexes are 0, 1, 2 and 3.
  // As they all differ, places shifted by the new group would show. The file names differ across
  // groups too: C gets p40.png to p43.png.
  for (int n = 1; n <= 4; ++n) {
    Show(groups[n - 1]);
    std::vector<std::wstring> files;
    for (int i = 0; i < n; ++i) files.push_back(Picture(("p" + std::to_string(n * 10 + i) + ".png").c_str(), 4, 4));
    form.DropFiles(files);
    form.TextureView().SetActiveIndex(n - 1);
    form.UpdatePatternListState();
  }
  // The handler takes the user's part when the dialog opens, so it must be set before the command
  // runs. The cast to a reference throws if a dialog of another type appears.
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog& d) {
    dynamic_cast<TFormName&>(d).EditName()->setText(QStringLiteral("Screentone"));
    return platform::kModalOk;
  });
  form.PatternFolderCreateItemClick();
  ASSERT_EQ(form.ComboBoxPattern()->count(), 5);
  for (int n = 1; n <= 4; ++n) {
    Show(groups[n - 1]);
    EXPECT_EQ(form.TextureView().ActiveIndex(), n - 1) << groups[n - 1];
  }
}

// Each page keeps its own place: the pattern list comes back where its
// group was left, not at the brush list's scroll position.
TEST_F(FormBrushPatternsTest, ThePatternPageOpensWhereItsGroupWasLeft) {
  CreatePatternPage();
  ShowPatterns(24, "p");
  // Both pages scroll through this one bar, so each page's place has to be stored and put back at
  // every turn of page.
  platform::ScrollBar* bar = form.ListHost()->VScrollBar();
  form.TextureView().SetActiveIndex(0);
  neet::ForceSetScrollBar(bar, 0);
  form.UpdatePatternListState();
  ToPage(false);
  bar->SetPosition(40);
  // Read back instead of taking 40 for granted, since the bar limits a position to its range. The
  // check that follows makes sure it is not 0, or a place carried over to the pattern page could
  // not be told from the right one.
  const int brushPlace = bar->Position();
  ASSERT_GT(brushPlace, 0) << "the brush list scrolls at this size";
  ToPage(true);
  EXPECT_EQ(bar->Position(), 0) << "the first pattern stays in view";

  neet::ForceSetScrollBar(bar, 60);
  const int patternPlace = bar->Position();
  ASSERT_GT(patternPlace, 0) << "the pattern list scrolls at this size";
  form.UpdatePatternListState();
  ToPage(false);
  EXPECT_EQ(bar->Position(), brushPlace);
  ToPage(true);
  EXPECT_EQ(bar->Position(), patternPlace);
}

// The brush list scrolled further than the pattern list can go comes back
// at its own place, not at the end of the shorter list.
TEST_F(FormBrushPatternsTest, TheBrushListKeepsAPlaceBeyondThePatternListsEnd) {
  CreatePatternPage();
  ShowPatterns(9, "q");
  platform::ScrollBar* bar = form.ListHost()->VScrollBar();
  ToPage(false);
  // Over a million, far past either list's length, so the bar stops at its end and Position gives
  // the furthest place.
  neet::ForceSetScrollBar(bar, 1 << 20);
  const int brushPlace = bar->Position();
  ToPage(true);
  neet::ForceSetScrollBar(bar, 1 << 20);
  const int patternEnd = bar->Position();
  ASSERT_GT(patternEnd, 0) << "the pattern list scrolls at this size";
  // Without this gap the test would prove nothing: the brush list's place must lie outside the
  // pattern list's range, so that putting it back while the bar still had that range would cut it
  // to patternEnd.
  ASSERT_LT(patternEnd, brushPlace) << "and ends before the brush list's place";
  form.UpdatePatternListState();
  ToPage(false);
  EXPECT_EQ(bar->Position(), brushPlace);
  ToPage(true);
  EXPECT_EQ(bar->Position(), patternEnd);
}

TEST_F(FormBrushPatternsTest, DeleteThatFailsIsReportedAndTheListFollowsTheFiles) {
  CreatePatternPage();
  Show("C");
  form.DropFiles({Picture("kept.png", 4, 4), Picture("gone.png", 4, 4)});
  ASSERT_EQ(form.Textures().size(), 2u);
  // A name that became a folder with content cannot be removed, whoever
  // the user is (a read-only folder stops no one running as root).
  fs::remove(Group("C") / "kept.png");
  fs::create_directories(Group("C") / "kept.png" / "inside");
  form.TextureView().SetActiveIndex(0);
  ASSERT_EQ(form.Textures()[0].name, L"kept.png");
  const size_t before = services.texts.size();
  form.PatternDeleteItemClick();
  ASSERT_EQ(services.texts.size(), before + 2) << "the question, then the failure";
  // The reference is good only until the next text is added, since a growing vector may move its
  // elements; it is not used after the second deletion.
  const std::wstring& failure = services.texts.back();
  EXPECT_NE(failure.rfind(BrushStr(21), 0), 0u) << "not the question again";
  // There must be some reason in front of the name, and the length check keeps the substr below
  // within the text. The tail is 10 characters: two line breaks and the 8 of kept.png.
  EXPECT_GT(failure.size(), std::wstring(L"\n\nkept.png").size());
  EXPECT_EQ(failure.substr(failure.size() - 10), L"\n\nkept.png");
  ASSERT_EQ(form.Textures().size(), 2u) << "the record stays while its file does";
  EXPECT_EQ(form.Textures()[size_t(form.TextureView().ActiveIndex())].name, L"kept.png");

  // A pattern whose file went outside the program is simply removed.
  fs::remove(Group("C") / "gone.png");
  form.TextureView().SetActiveIndex(1);
  form.PatternDeleteItemClick();
  // Two texts came from the failed deletion and one is this question. A file already gone counts
  // as deleted, so no failure follows.
  EXPECT_EQ(services.texts.size(), before + 3) << "only the question";
  ASSERT_EQ(form.Textures().size(), 1u);
  EXPECT_EQ(form.Textures()[0].name, L"kept.png");
}

TEST_F(FormBrushPatternsTest, RenameMoveAndCreateGroup) {
  CreatePatternPage();
  Show("A");
  form.DropFiles({Picture("leaf.png", 4, 4)});
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog& d) {
    auto& name = dynamic_cast<TFormTextureName&>(d);
    EXPECT_FALSE(name.BitBtnOk()->isEnabled()) << "the unchanged name";
    // Only the stem is typed; the file keeps its extension and becomes fern.png.
    name.EditName()->setText(QStringLiteral("fern"));
    name.UpdateControl();
    return platform::kModalOk;
  });
  form.PatternNameItemClick();
  EXPECT_TRUE(fs::exists(Group("A") / "fern.png"));
  // The thumbnail moves along with its pattern. Its name is the pattern's file name with the dot
  // turned into an underscore, plus .png, so fern.png gives fern_png.png.
  EXPECT_TRUE(fs::exists(Group("A") / "thumb" / "fern_png.png"));
  ASSERT_EQ(form.Textures().size(), 1u);
  EXPECT_EQ(form.Textures()[0].name, L"fern.png");

  // An index from the palette's own combo box, used below in the move dialog's, so both must list
  // the groups in the same order.
  const int target = G("C");
  platform::ModalDialog::SetModalAnswer([target](platform::ModalDialog& d) {
    auto& move = dynamic_cast<TFormMoveItem&>(d);
    move.ComboBox()->setCurrentIndex(target);
    return platform::kModalOk;
  });
  form.PatternMoveItemClick();
  EXPECT_TRUE(fs::exists(Group("C") / "fern.png"));
  EXPECT_TRUE(form.Textures().empty()) << "the shown group lost it";

  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog& d) {
    dynamic_cast<TFormName&>(d).EditName()->setText(QStringLiteral("../x"));
    return platform::kModalOk;
  });
  form.PatternFolderCreateItemClick();
  // Joined to the pattern folder, ../x would lead here, one level above the groups.
  EXPECT_FALSE(fs::exists(dir.path() / "x"));
  EXPECT_EQ(services.texts.back(), TextureNameStr(0) + L"\n\n../x");
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog& d) {
    dynamic_cast<TFormName&>(d).EditName()->setText(QStringLiteral("Tones"));
    return platform::kModalOk;
  });
  form.PatternFolderCreateItemClick();
  EXPECT_TRUE(fs::is_directory(Group("Tones") / "loop"));
  EXPECT_EQ(form.ComboBoxPattern()->currentText(), QStringLiteral("Tones"));

  // A good name the file system refuses is not called invalid.
  std::ofstream(dir.path() / "pattern" / "Inks") << "a file";
  // A plain file now holds the name Inks inside the pattern folder, so a folder of that name
  // cannot be made although the name itself is allowed.
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog& d) {
    dynamic_cast<TFormName&>(d).EditName()->setText(QStringLiteral("Inks"));
    return platform::kModalOk;
  });
  const size_t before = services.texts.size();
  form.PatternFolderCreateItemClick();
  ASSERT_EQ(services.texts.size(), before + 1);
  const std::wstring& shown = services.texts.back();
  EXPECT_NE(shown.rfind(TextureNameStr(0), 0), 0u) << "the name was good";
  EXPECT_EQ(shown.substr(shown.size() - 6), L"\n\nInks");
  // The failed creation leaves the group shown before it in place.
  EXPECT_EQ(form.ComboBoxPattern()->currentText(), QStringLiteral("Tones"));
}

TEST_F(FormBrushPatternsTest, RenameOrMoveTheFileSystemRefusesIsReportedAsSuch) {
  CreatePatternPage();
  Show("B");
  form.DropFiles({Picture("moss.png", 4, 4), Picture("rock.png", 4, 4), Picture("sand.png", 4, 4)});
  ASSERT_EQ(form.Textures().size(), 3u);
  // Each refused because its file went outside the program.
  const auto refused = [this](const wchar_t* name, const std::function<void()>& command) {
    for (size_t i = 0; i < form.Textures().size(); ++i)
      if (form.Textures()[i].name == name) form.TextureView().SetActiveIndex(int(i));
    // The loop leaves the active index alone when no name matches, so the choice is confirmed
    // before a file is removed. An ASSERT that fails here ends only the lambda.
    ASSERT_EQ(form.Textures()[size_t(form.TextureView().ActiveIndex())].name, name);
    // Removed after the pattern was chosen, while the form still lists it, so the command meets
    // the missing file and not an empty selection.
    fs::remove(Group("B") / name);
    const size_t before = services.texts.size();
    const size_t listed = form.Textures().size();
    command();
    ASSERT_EQ(services.texts.size(), before + 1);
    const std::wstring& shown = services.texts.back();
    EXPECT_NE(shown.rfind(TextureNameStr(0), 0), 0u) << "the new name was good";
    EXPECT_NE(shown.rfind(BrushStr(26), 0), 0u) << "nothing was to be copied";
    const std::wstring tail = L"\n\n" + std::wstring(name);
    // Strictly longer, so that a reason stands before the name; it also keeps the subtraction in
    // the next line from wrapping around.
    ASSERT_GT(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    EXPECT_EQ(form.Textures().size(), listed - 1) << "the list shows what is on disk";
  };
  refused(L"moss.png", [this] {
    platform::ModalDialog::SetModalAnswer([](platform::ModalDialog& d) {
      auto& name = dynamic_cast<TFormTextureName&>(d);
      name.EditName()->setText(QStringLiteral("lichen"));
      name.UpdateControl();
      return platform::kModalOk;
    });
    form.PatternNameItemClick();
  });
  EXPECT_FALSE(fs::exists(Group("B") / "lichen.png"));
  const int target = G("C");
  refused(L"rock.png", [this, target] {
    platform::ModalDialog::SetModalAnswer([target](platform::ModalDialog& d) {
      dynamic_cast<TFormMoveItem&>(d).ComboBox()->setCurrentIndex(target);
      return platform::kModalOk;
    });
    form.PatternMoveItemClick();
  });
  // The refused move must leave nothing in the target group, and only sand.png, whose file was
  // never touched, is still listed.
  EXPECT_FALSE(fs::exists(Group("C") / "rock.png"));
  ASSERT_EQ(form.Textures().size(), 1u);
  EXPECT_EQ(form.Textures()[0].name, L"sand.png");
}

TEST_F(FormBrushPatternsTest, PressOnTheListChoosesAPattern) {
  CreatePatternPage();
  Show("A");
  form.DropFiles({Picture("a.png", 4, 4), Picture("b.png", 4, 4)});
  form.TextureView().SetActiveIndex(0);
  form.FormUpdate2(1);
  // Normal mode: 50 × 50 cells from the list's top-left.
  QWidget* area = form.ListHost()->Display();
  // The middle of the second cell, which covers x from 50 to 99 and y from 0 to 49.
  const QPointF second(75, 25);
  // The pointer moves to the cell before it presses, as a real one would. sendEvent delivers each
  // event at once, so no event loop has to run in between.
  QMouseEvent move(QEvent::MouseMove, second, area->mapToGlobal(second), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(area, &move);
  QMouseEvent press(QEvent::MouseButtonPress, second, area->mapToGlobal(second), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(area, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, second, area->mapToGlobal(second), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(area, &release);
  EXPECT_EQ(form.TextureView().ActiveIndex(), 1);
  // Read without a call to UpdatePatternListState, so the press itself must have stored the place
  // in the group's slot.
  EXPECT_EQ(form.Slot(G("A")).active, 1) << "remembered at once";
}

// The picture loaded for the paste and the stamp is read again once another
// pattern has come to stand under its file name by a rename or a move.
TEST_F(FormBrushPatternsTest, APatternTakingALoadedNameIsLoadedAfresh) {
  CreatePatternPage();
  // The two colours differ in r, so that one channel is enough to tell which picture was loaded.
  const neet::TBpp32 red{0, 0, 255, 255}, blue{255, 0, 0, 255};
  // Separate source folders allow two pictures with the same file name but different colours, as
  // c.png needs further down.
  const auto picture = [this](const char* folder, const char* name, neet::TBpp32 colour) {
    fs::create_directories(dir.path() / folder);
    neet::CImage32 image(4, 4);
    image.Fill(colour);
    const fs::path path = dir.path() / folder / name;
    EXPECT_TRUE(neet::SavePng32(path.wstring(), &image, nullptr));
    return path.wstring();
  };
  const auto choose = [this](const wchar_t* name) {
    for (size_t i = 0; i < form.Textures().size(); ++i)
      if (form.Textures()[i].name == name) form.TextureView().SetActiveIndex(int(i));
    ASSERT_EQ(form.Textures()[size_t(form.TextureView().ActiveIndex())].name, name);
  };
  // Asks the form to bring its loaded picture up to date with the active pattern, then samples a
  // pixel of the stamp; the 4 × 4 sources are of one colour, so the spot does not matter.
  const auto loaded = [this] {
    form.UpdateCurrentTexture();
    return form.Pattern().StampImage32()->PixelGet(1, 1);
  };
  Show("A");
  form.DropFiles({picture("red", "a.png", red), picture("blue", "b.png", blue)});
  choose(L"a.png");
  // This load is part of the setup: the red picture has to be held under the name a.png before
  // another pattern takes that name, or the later check could not catch a stale picture.
  ASSERT_EQ(loaded().r, red.r);

  // Renamed: the red a.png deleted, the blue b.png renamed a.png.
  form.PatternDeleteItemClick();
  choose(L"b.png");
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog& d) {
    auto& name = dynamic_cast<TFormTextureName&>(d);
    name.EditName()->setText(QStringLiteral("a"));
    name.UpdateControl();
    return platform::kModalOk;
  });
  form.PatternNameItemClick();
  choose(L"a.png");
  EXPECT_EQ(loaded().r, blue.r) << "renamed";

  // Moved: the blue c.png of group A removed outside the program, a red
  // c.png of group B moved into its place.
  Show("B");
  form.DropFiles({picture("red", "c.png", red)});
  Show("A");
  form.DropFiles({picture("blue", "c.png", blue)});
  choose(L"c.png");
  // Again the load comes first, so that the blue picture is the one held when the red c.png
  // arrives in group A.
  ASSERT_EQ(loaded().r, blue.r);
  // Frees the name in group A, so the move below does not meet a file already standing there.
  fs::remove(Group("A") / "c.png");
  Show("B");
  choose(L"c.png");
  const int target = G("A");
  platform::ModalDialog::SetModalAnswer([target](platform::ModalDialog& d) {
    dynamic_cast<TFormMoveItem&>(d).ComboBox()->setCurrentIndex(target);
    return platform::kModalOk;
  });
  form.PatternMoveItemClick();
  Show("A");
  choose(L"c.png");
  EXPECT_EQ(loaded().r, red.r) << "moved";
}

}  // namespace
