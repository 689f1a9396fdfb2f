// The brush palette's commands driven headless: adding and editing through
// the design dialog, duplicating, deleting, stepping, the group commands,
// and script and bitmap brushes from files and drops.
#include "engine/brush/stroke_material.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/png_writer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "app/brushlayer/brush_groups.h"
#include "app/brushlayer/form_brush_design.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_name.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/qt_strings.h"
#include "tests/brushlayer/qt/form_brush_fixture.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/pasted_names.h"

namespace {

using namespace form_brush_testing;
namespace fs = std::filesystem;

// Runs the brush palette's menu commands and file drops with no user present. A test first
// installs a scripted answer for the modal dialogs, then calls a command and compares the brush
// list, the active index, the brush the shell's control holds and the message texts recorded by
// the services. The helpers write scripts and documents into the test's temporary folder, so
// imports work on real files. An answer stays installed until the next one replaces it, so it must
// be set before the command that opens the dialog.
class FormBrushCommandsTest : public FormBrushDialogsTest {
 protected:
  // Every dialog is answered by answer(dialog), counted.
  void Answer(std::function<int(platform::ModalDialog&)> answer) {
    platform::ModalDialog::SetModalAnswer([this, answer](platform::ModalDialog& d) {
      ++shown;
      return answer(d);
    });
  }
  // The cast is to a reference, so a command that opens some other dialog throws here instead of
  // being answered by mistake.
  static TFormBrushDesign& Design(platform::ModalDialog& d) { return dynamic_cast<TFormBrushDesign&>(d); }
  static void Choose(TFormBrushDesign& design, int row) {
    design.ComboBoxType()->setCurrentIndex(row);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand to run the dialog's handler.
    Q_EMIT design.ComboBoxType()->activated(row);
  }
  fs::path Under(const char* sub) const { return dir.path() / sub; }
  // Counts the directory's entries by walking to the end iterator. The folder must exist, or the
  // iterator's constructor throws.
  size_t FilesIn(const char* sub) const {
    return size_t(std::distance(fs::directory_iterator(Under(sub)), fs::directory_iterator()));
  }
  std::wstring Script(const char* name, const char* text) {
    fs::create_directories(dir.path() / "elsewhere");
    const fs::path path = dir.path() / "elsewhere" / name;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << text;
    return path.wstring();
  }
  // Saves a document with the given number of layers and returns its path. The height must be at
  // least 2, because the pixels go into row 1.
  std::wstring Document(const char* name, int w, int h, int layers) {
    neet::CMangaEngine doc(nullptr, nullptr);
    // EXPECT and not ASSERT: the fatal form returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(doc.Initialize(w, h));
    for (int i = 0; i < layers; ++i) {
      int at = -1;
      neet::CMangaLayer* layer = doc.AddLayer32(&at, false);
      // Each layer gets one pixel, moved a column along per layer and wrapped at the width, so no
      // layer is blank.
      layer->Image32().PixelSet(i % w, 1, neet::TBpp32{0, 0, 0, 255});
      layer->OnUpdate();
    }
    const std::wstring path = (dir.path() / name).wstring();
    EXPECT_TRUE(neet::SaveZRPProject(&doc, path, true, nullptr));
    return path;
  }

  // Dialogs answered so far. Installing a new answer does not reset it, so a test that needs a
  // fresh count sets it to 0 itself.
  int shown = 0;
};

TEST_F(FormBrushCommandsTest, AddThroughTheDesignDialog) {
  Create();
  const size_t count = form.Brushes().size();
  Answer([](platform::ModalDialog& d) {
    Choose(Design(d), 3);  // Airbrush
    return platform::kModalOk;
  });
  form.BrushAddItemClick();
  ASSERT_EQ(form.Brushes().size(), count + 1);
  neet::CBrushInfo* added = form.Brushes().back().get();
  EXPECT_EQ(added->type, neet::brushAir);
  EXPECT_EQ(added->curR, 50.0);
  EXPECT_EQ(added->group, -1);
  // The new entry is appended, so its index equals the old count.
  EXPECT_EQ(form.ListView().activeIndex, int(count));
  // Pointers are compared: the control holds the list's entry itself, not a copy of it.
  EXPECT_EQ(shell.control.BrushNormal(), added);

  Answer([](platform::ModalDialog&) { return platform::kModalCancel; });
  form.BrushAddItemClick();
  EXPECT_EQ(form.Brushes().size(), count + 1);
}

TEST_F(FormBrushCommandsTest, CancelledPropertiesLeaveTheEntryAsItWas) {
  Create();
  // A copy by value, since a reference to the entry would change along with it and the comparisons
  // below would prove nothing.
  const neet::CBrushInfo before(*form.Brushes()[0]);
  Answer([](platform::ModalDialog& d) {
    TFormBrushDesign& design = Design(d);
    design.EditName()->setText(QStringLiteral("Changed"));
    design.ComboBoxWidth()->setEditText(QStringLiteral("300"));
    // Changing the type in the dialog may touch several fields at once, so the checks below cover
    // more than the name and width that were typed.
    Choose(design, 2);
    return platform::kModalCancel;
  });
  EXPECT_FALSE(form.PropPopupBrush());
  const neet::CBrushInfo& after = *form.Brushes()[0];
  EXPECT_EQ(after.name, before.name);
  EXPECT_EQ(after.type, before.type);
  EXPECT_EQ(after.curR, before.curR);
  EXPECT_EQ(after.R, before.R);
  EXPECT_EQ(after.minR, before.minR);
  EXPECT_EQ(after.alpha, before.alpha);
  EXPECT_EQ(after.pressTrans, before.pressTrans);

  Answer([](platform::ModalDialog& d) {
    Design(d).EditName()->setText(QStringLiteral("Ink"));
    Design(d).ComboBoxWidth()->setEditText(QStringLiteral("33"));
    return platform::kModalOk;
  });
  EXPECT_TRUE(form.PropPopupBrush());
  EXPECT_EQ(form.Brushes()[0]->name, L"Ink");
  EXPECT_EQ(form.Brushes()[0]->curR, 33.0);
  EXPECT_EQ(shell.control.BrushNormal(), form.Brushes()[0].get());
}

// Brush and group names, pasted in whatever shape, are kept on one line as
// the field showed them and read back the same from the brush list file,
// with every entry after them whole.
TEST_F(FormBrushCommandsTest, PastedNamesReadBackFromTheBrushList) {
  const std::vector<testing_support::PastedName> cases = testing_support::PastedNames();

  Create();
  const size_t before = form.Brushes().size();
  for (const testing_support::PastedName& c : cases) {
    SCOPED_TRACE(c.pasted.toStdString());
    // One clipboard text serves both dialogs of this round, the group's name and then the brush's.
    QApplication::clipboard()->setText(c.pasted);
    Answer([](platform::ModalDialog& d) {
      QLineEdit* edit = dynamic_cast<TFormName&>(d).EditName();
      // Selecting everything makes the paste replace the proposed name instead of being inserted
      // into it.
      edit->selectAll();
      edit->paste();
      return platform::kModalOk;
    });
    form.BrushAddGroupItemClick();
    Answer([](platform::ModalDialog& d) {
      Design(d).EditName()->selectAll();
      Design(d).EditName()->paste();
      return platform::kModalOk;
    });
    form.BrushAddItemClick();
  }
  ASSERT_TRUE(form.SaveBrushFile());

  // A second palette on the same folder gets its list from the file just saved, not from the first
  // palette's memory.
  TFormBrush reopened{nullptr};
  reopened.FormCreate(neet::CConfigFile{}, Folder());
  ASSERT_EQ(reopened.ListView().groups.size(), cases.size());
  // Each round appended one brush, so the brush of case i is at before + i; the groups started
  // empty, so there the index is i alone.
  ASSERT_EQ(reopened.Brushes().size(), before + cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(neet::ToQString(reopened.ListView().groups[i].name), cases[i].kept);
    EXPECT_EQ(neet::ToQString(reopened.Brushes()[before + i]->name), cases[i].kept);
    EXPECT_EQ(reopened.Brushes()[before + i]->type, form.Brushes()[before + i]->type);
  }
}

TEST_F(FormBrushCommandsTest, DuplicateAndDelete) {
  Create();
  const size_t count = form.Brushes().size();
  form.BrushCopyItemClick();
  ASSERT_EQ(form.Brushes().size(), count + 1);
  EXPECT_EQ(form.Brushes().back()->name, brush_groups::DuplicateName(form.Brushes()[0]->name));
  EXPECT_EQ(form.ListView().activeIndex, int(count));
  // The first copy became the active entry, so this duplicates the copy and not entry 0.
  form.BrushCopyItemClick();
  EXPECT_EQ(form.Brushes().back()->name, form.Brushes()[count]->name) << "a copy of a copy keeps the name";

  services.answer = platform::MessageResult::Cancel;
  form.BrushDeleteItemClick();
  EXPECT_EQ(form.Brushes().size(), count + 2);
  // Ok also has to stay the answer for the loop below, which ends only because every deletion is
  // confirmed.
  services.answer = platform::MessageResult::Ok;
  form.BrushDeleteItemClick();  // the last entry: the new last one is active
  EXPECT_EQ(form.Brushes().size(), count + 1);
  EXPECT_EQ(form.ListView().activeIndex, int(count));
  EXPECT_EQ(shell.control.BrushNormal(), form.Brushes()[count].get());
  // The message names the deleted entry. Comparing with the entry left at count works because both
  // copies carry the same name.
  EXPECT_EQ(services.texts.back(), BrushStr(10) + L"\n\n" + form.Brushes()[count]->name);

  while (!form.Brushes().empty()) form.BrushDeleteItemClick();
  EXPECT_EQ(form.ListView().activeIndex, -1);
  // With the list empty the control falls back to its own brush, and the stroke with it, so
  // neither keeps a pointer to a deleted entry.
  EXPECT_EQ(shell.control.BrushNormal(), &shell.control.normalBrush);
  EXPECT_EQ(shell.control.stroke.Info(), &shell.control.normalBrush);
  form.BrushItemClick();
  const QList<QAction*> items = form.BrushMenu()->actions();
  for (QAction* a : items) {
    if (a->objectName() == "BrushDeleteItem" || a->objectName() == "BrushCopyItem" ||
        a->objectName() == "BrushNextItem") {
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    }
  }
  form.BrushDeleteItemClick();  // nothing to delete
  EXPECT_FALSE(form.PropPopupBrush());
}

TEST_F(FormBrushCommandsTest, NextAndPreviousFollowTheDisplayOrder) {
  Create();
  // The display order becomes 5, 0, 1 and so on: the group's brush comes before the ungrouped
  // ones, whatever its index in the list.
  form.ListView().groups = {{false, L"closed"}};
  form.Brushes()[5]->group = 0;
  form.ListView().SetActiveIndex(0);
  form.SetCurrentBrush();
  form.OnPrevBrush();
  EXPECT_EQ(form.ListView().activeIndex, 5) << "the closed group's brush comes first";
  form.OnPrevBrush();
  EXPECT_EQ(form.ListView().activeIndex, 5) << "nothing before the first";
  form.OnNextBrush();
  EXPECT_EQ(form.ListView().activeIndex, 0);
  EXPECT_EQ(shell.control.BrushNormal(), form.Brushes()[0].get());
}

TEST_F(FormBrushCommandsTest, GroupCommands) {
  Create();
  Answer([](platform::ModalDialog& d) {
    auto& name = dynamic_cast<TFormName&>(d);
    EXPECT_EQ(name.EditName()->text().toStdWString(), BrushStr(23));
    name.EditName()->setText(QStringLiteral("Inks"));
    return platform::kModalOk;
  });
  form.BrushAddGroupItemClick();
  // The same answer again, so groups 0 and 1 are both called "Inks" and only their positions tell
  // them apart.
  form.BrushAddGroupItemClick();
  Answer([](platform::ModalDialog& d) {
    dynamic_cast<TFormName&>(d).EditName()->setText(QStringLiteral("Tones"));
    return platform::kModalOk;
  });
  form.BrushAddGroupItemClick();
  ASSERT_EQ(form.ListView().groups.size(), 3u);
  form.Brushes()[0]->group = 0;
  form.Brushes()[1]->group = 2;
  // The groups were assigned directly to the entries, so the rows are laid out again before the
  // mouse is aimed at them.
  form.FormResize();
  // Headers: row 0 group 0 (open, one brush), row 2 group 1, row 3 group 2.
  Drag({Mid(3)}, Qt::RightButton);
  ASSERT_EQ(form.GroupMenuTarget(), 2);
  form.PopupMenuBrush()->hide();
  // Acts on the group the right click stored, which is still the target after the menu is hidden.
  // Tones moves from 2 to 1 and the empty Inks from 1 to 2.
  form.UpperGroupItemClick();
  EXPECT_EQ(form.ListView().groups[1].name, L"Tones");
  EXPECT_EQ(form.Brushes()[1]->group, 1) << "the brushes move with their group";
  EXPECT_EQ(form.Brushes()[0]->group, 0);

  // The rows are now Inks, its brush, Tones, its brush, Inks, which puts the empty group's header
  // at row 4.
  Drag({Mid(4)}, Qt::RightButton);  // the empty "Inks", now group 2, below Tones' brush
  ASSERT_EQ(form.GroupMenuTarget(), 2);
  form.PopupMenuBrush()->hide();
  form.DeleteGroupItemClick();
  EXPECT_EQ(form.ListView().groups.size(), 2u);

  Drag({Mid(0)}, Qt::RightButton);
  ASSERT_EQ(form.GroupMenuTarget(), 0);
  form.PopupMenuBrush()->hide();
  form.DeleteGroupItemClick();
  EXPECT_EQ(form.ListView().groups.size(), 2u) << "a group with brushes stays";
  Answer([](platform::ModalDialog&) { return platform::kModalCancel; });
  form.RenameGroupItemClick();
  EXPECT_EQ(form.ListView().groups[0].name, L"Inks");
}

TEST_F(FormBrushCommandsTest, ScriptsAreTriedBeforeTheyJoin) {
  Create();
  const size_t count = form.Brushes().size();
  const std::wstring broken = Script("broken.bs", "function main( end");
  form.DropBrushScript(broken);
  ASSERT_EQ(services.texts.size(), 1u);
  // rfind with position 0 tests for a prefix only. A dropped script is named by its file name
  // alone.
  EXPECT_EQ(services.texts[0].rfind(BrushStr(12) + L"\n\nbroken.bs\n\n", 0), 0u);
  EXPECT_NE(services.texts[0].find(L"broken.bs:1:"), std::wstring::npos) << "the engine's error text";

  testing_support::FakeFileDialogs dialogs;
  dialogs.answers.push_back({true, {broken}});
  form.AddBrushScript();
  ASSERT_EQ(services.texts.size(), 2u);
  EXPECT_EQ(services.texts[1].rfind(BrushStr(12) + L"\n\n" + broken + L"\n\n", 0), 0u) << "the full path from the menu";
  EXPECT_EQ(form.Brushes().size(), count);
  // Both attempts failed before the design dialog was reached, so it was never offered.
  EXPECT_EQ(shown, 0);

  const std::wstring good = Script("Good Ink.bs", "function main(x, y, p) end\n");
  Answer([](platform::ModalDialog& d) {
    // The proposed name is the file name without its extension.
    EXPECT_EQ(Design(d).EditName()->text(), QStringLiteral("Good Ink"));
    return platform::kModalOk;
  });
  form.DropBrushScript(good);
  ASSERT_EQ(form.Brushes().size(), count + 1);
  const neet::CBrushInfo& added = *form.Brushes().back();
  EXPECT_EQ(added.type, neet::brushProgram);
  EXPECT_EQ(added.scriptFile.rfind(L"Good Ink_", 0), 0u) << "copied into the script folder";
  EXPECT_TRUE(fs::exists(Under("brush_script") / added.scriptFile));
}

TEST_F(FormBrushCommandsTest, BitmapBrushesFromPicturesAndDocuments) {
  Create();
  const size_t count = form.Brushes().size();
  // Counted after the window is created, so files already in the folder do not disturb the
  // comparisons.
  const size_t before = FilesIn("brush_bitmap");
  neet::CImage32 leaf(12, 9);
  const std::wstring leafPath = (dir.path() / "leaf.png").wstring();
  ASSERT_TRUE(neet::SavePng32(leafPath, &leaf, nullptr));

  Answer([](platform::ModalDialog&) { return platform::kModalCancel; });
  form.DropFiles({leafPath});
  EXPECT_EQ(form.Brushes().size(), count);
  EXPECT_EQ(FilesIn("brush_bitmap"), before) << "a cancelled import leaves no copy";

  Answer([](platform::ModalDialog&) { return platform::kModalOk; });
  form.DropFiles({leafPath});
  ASSERT_EQ(form.Brushes().size(), count + 1);
  const neet::CBrushInfo& added = *form.Brushes().back();
  EXPECT_EQ(added.type, neet::brushBitmap);
  EXPECT_EQ(added.name, L"leaf");
  EXPECT_TRUE(fs::exists(Under("brush_bitmap") / added.bitmapFile));
  // The entry shares the palette's stamp set; the pointers are the same.
  EXPECT_EQ(added.material, form.Stamps());

  // A text file named as a picture, a document too large for a tip.
  const fs::path text = dir.path() / "note.png";
  std::ofstream(text) << "not a picture";
  // The two imports above were counted too. Ok remains the answer, so a dialog opened by mistake
  // would also add an entry and be caught below.
  shown = 0;
  form.DropFiles({text.wstring()});
  EXPECT_EQ(services.texts.back(), BrushStr(20) + L"\n\nnote.png");
  form.DropFiles({Document("wide.zrp", 2049, 100, 1)});
  EXPECT_EQ(services.texts.back(), BrushStr(24));
  EXPECT_EQ(shown, 0) << "nothing offered";
  EXPECT_EQ(form.Brushes().size(), count + 1);
  // Only the leaf's copy was added; the two refused files left nothing behind.
  EXPECT_EQ(FilesIn("brush_bitmap"), before + 1);

  EXPECT_TRUE(form.LoadBitmapBrush(Document("many.zrp", 64, 16, 40)));
  // Of the 40 layers, each with a pixel drawn, 32 become stamps: the set stops there and the load
  // still succeeds.
  EXPECT_EQ(form.Stamps()->Num(), 32);
}

TEST_F(FormBrushCommandsTest, DocumentWhoseEveryLayerIsTooLargeIsRefusedOnce) {
  Create();
  const size_t count = form.Brushes().size();
  const size_t before = FilesIn("brush_bitmap");
  // A canvas that passes the size check whose one layer, drawn to its far
  // side, gives a tip 3000 pixels wide.
  neet::CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(3000, 8));
  int at = -1;
  neet::CMangaLayer* layer = doc.AddLayer32(&at, false);
  ASSERT_NE(layer, nullptr);
  layer->Image32().PixelSet(0, 1, neet::TBpp32{0, 0, 0, 255});
  // The pixels in columns 0 and 2999 stretch the drawn area over the full 3000, which blank space
  // at the sides would not do.
  layer->Image32().PixelSet(2999, 1, neet::TBpp32{0, 0, 0, 255});
  layer->OnUpdate();
  const fs::path path = dir.path() / "banner.zrp";
  ASSERT_TRUE(neet::SaveZRPProject(&doc, path.wstring(), true, nullptr));
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Both strings have the same length, so the replacement moves no byte after it.
  const std::string wide = "width=\"3000\"", narrow = "width=\"2000\"";
  // Only the first match is changed, the canvas width. The layer keeps its 3000 pixels, so the
  // file passes the canvas check and fails at the tip.
  const size_t canvasWidth = bytes.find(wide);
  ASSERT_NE(canvasWidth, std::string::npos);
  bytes.replace(canvasWidth, wide.size(), narrow);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  // Ok and not Cancel, so that an offered brush would really join the list and the unchanged count
  // means something.
  Answer([](platform::ModalDialog&) { return platform::kModalOk; });
  const size_t messages = services.texts.size();
  form.DropFiles({path.wstring()});
  ASSERT_EQ(services.texts.size(), messages + 1) << "one message, not a second one calling it unsupported";
  EXPECT_EQ(services.texts.back(), BrushStr(24));
  EXPECT_EQ(shown, 0) << "nothing offered";
  EXPECT_EQ(form.Brushes().size(), count);
  EXPECT_EQ(FilesIn("brush_bitmap"), before) << "the refused copy is removed";
}

}  // namespace
