// The custom layer presets without a window: captions, the preselected
// slot, the description, capturing a layer and adding one from a preset
// (codes checked on use), the presets through the settings file, and the
// Layer menu's state.
#include "app/brushlayer/custom_layer_preset.h"
#include "app/brushlayer/layer_menu_state.h"

#include <gtest/gtest.h>

#include "engine/base/config_file.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/file_access.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/undo_types.h"
#include "tests/document/flatten_support.h"
#include "tests/support/temp_dir.h"

namespace {

using neet::testing_flatten::Append;

// A 32 × 32 document whose single layer, "Base", sits at index 0 and is active, so LayerNum()
// starts at 1. system is declared before doc because doc takes its address, and so it is also
// destroyed after it.
struct Doc {
  neet::CMangaSystem system;
  neet::CMangaEngine doc{nullptr, &system};
  neet::CMangaUndo undo;
  Doc() {
    EXPECT_TRUE(doc.Initialize(32, 32));
    Append(doc, neet::layerType32, 1)->SetName(L"Base");
    doc.SetActive(0);
  }
  neet::CMangaLayer* Active() { return doc.LayerAt(doc.ActiveIndex()); }
  // Name of the step the next undo would take back, or an empty string when nothing is recorded.
  // The refusal tests compare with "" to show that no step was left behind.
  std::string LastStep() const {
    const neet::TUndoData* step = undo.NextUndo();
    return step ? step->name : std::string();
  }
};

TEST(CustomLayerPresetTest, CaptionsAndPreselection) {
  TCustomLayerPresets presets;
  presets[0].name = L"Sketch";
  presets[1].name = L"Ink & Tone";
  struct Case {
    int slot;
    const wchar_t* text;
    bool enabled;
  };
  // The caption counts slots from one (slot 1 gives "&2") and doubles an ampersand in the name, so
  // the menu shows it instead of taking it as an access key. An unnamed slot is disabled and shows
  // its number counted from zero, so slot 2 reads "Undefined2".
  for (const Case& c : {Case{0, L"&1 Sketch", true}, Case{1, L"&2 Ink && Tone", true}, Case{2, L"Undefined2", false},
                        Case{7, L"Undefined7", false}}) {
    const TPresetCaption caption = CustomPresetCaption(c.slot, presets[size_t(c.slot)]);
    EXPECT_EQ(caption.text, c.text);
    EXPECT_EQ(caption.enabled, c.enabled);
  }
  // The line form carries no access key, so the ampersand stays single.
  EXPECT_EQ(CustomPresetLine(1, presets[1]), L"Ink & Tone");
  EXPECT_EQ(CustomPresetLine(3, presets[3]), L"Undefined3");
  EXPECT_EQ(FirstFreePreset(presets), 2);
  // With each slot named there is no free one, and the preselection falls back to slot 0.
  for (TCustomLayerPreset& p : presets) p.name = L"x";
  EXPECT_EQ(FirstFreePreset(presets), 0);
}

TEST(CustomLayerPresetTest, CodesBothWays) {
  // Each mode must survive the trip to its code and back. The second argument tells
  // CustomBlendMode that the layer is a folder; it is true here because pass-through decodes to
  // itself only for folders.
  for (int mode = neet::layerModeThrough; mode <= neet::layerModeBurn; ++mode) {
    const uint8_t code = CustomBlendCode(neet::TLayerMode(mode));
    EXPECT_LE(code, 11);
    EXPECT_EQ(CustomBlendMode(code, true), neet::TLayerMode(mode));
  }
  EXPECT_EQ(CustomBlendCode(neet::layerModeThrough), 6);
  EXPECT_EQ(CustomBlendCode(neet::layerModeMul), 1);
  EXPECT_EQ(CustomBlendCode(neet::layerModeLight), 7);
  // Out of the table, or pass-through for a layer that is not a folder.
  EXPECT_EQ(CustomBlendMode(200, false), neet::layerModeNormal);
  // 12 is one past the highest code the loop allows. The folder flag is true, so only the range
  // check can turn it into normal.
  EXPECT_EQ(CustomBlendMode(12, true), neet::layerModeNormal);
  EXPECT_EQ(CustomBlendMode(6, false), neet::layerModeNormal);
  // Text has no kind of its own in a preset: it shares code 0, which AddCustomLayer turns into a
  // 1-bit layer.
  EXPECT_EQ(CustomKindCode(neet::layerTypeText), 0);
  EXPECT_EQ(CustomKindCode(neet::layerTypeFolder), 4);
}

TEST(CustomLayerPresetTest, Description) {
  // The locale is a global and the mode names depend on it, so it is saved here and put back at
  // the end for the tests that run later.
  const int locale = neet::g_mangaLocale;
  neet::g_mangaLocale = neet::ML_ENGLISH;
  Doc d;
  neet::CMangaLayer* grey = Append(d.doc, neet::layerType8, 2);
  EXPECT_EQ(CustomPresetDescription(*grey), L"8bpp 100% [Normal] ...");
  // 128 of 255 is 50.2 percent, shown as 50.
  grey->SetAlpha(128);
  grey->SetMode(neet::layerModeMul);
  EXPECT_EQ(CustomPresetDescription(*grey), L"8bpp 50% [Multiply] ...");
  neet::CMangaLayer* folder = Append(d.doc, neet::layerTypeFolder, 3);
  folder->SetMode(neet::layerModeThrough);
  EXPECT_EQ(CustomPresetDescription(*folder), L"Folder 100% [Through] ...");
  neet::g_mangaLocale = locale;
}

TEST(CustomLayerPresetTest, TextLayerCapturedAsMonoAndAddedAsOne) {
  Doc d;
  neet::CMangaLayer* text = Append(d.doc, neet::layerTypeText, 2);
  // The half-transparent alpha byte tells a colour kept whole in memory from one made opaque,
  // which is what the settings file does to it.
  text->SetColor(neet::Bpp32(0x80ff0000u));
  text->SetAlpha(200);
  text->SetDraft(true);
  text->SetMode(neet::layerModeScreen);
  const TCustomLayerPreset preset = CaptureCustomPreset(*text, L"Words");
  EXPECT_EQ(preset.type, 0);
  EXPECT_EQ(preset.mode, 5);
  EXPECT_EQ(preset.color, neet::Bpp32(0x80ff0000u));  // alpha byte kept in memory
  EXPECT_FALSE(preset.halftoneEnabled);
  EXPECT_EQ(preset.halftoneLine, 60);
  const int before = d.doc.LayerNum();
  ASSERT_TRUE(AddCustomLayer(d.doc, &d.undo, preset));
  EXPECT_EQ(d.doc.LayerNum(), before + 1);
  // A successful add makes the new layer the active one, and the checks in these tests reach it
  // that way.
  neet::CMangaLayer* added = d.Active();
  EXPECT_EQ(added->Type(), neet::layerType1);
  EXPECT_EQ(added->Name(), L"Words");
  EXPECT_EQ(added->Alpha(), 200);
  EXPECT_TRUE(added->Draft());
  EXPECT_EQ(added->Mode(), neet::layerModeScreen);
  EXPECT_EQ(added->Color(), neet::Bpp32(0x80ff0000u));
  EXPECT_EQ(d.LastStep(), "Layer Add");
}

TEST(CustomLayerPresetTest, FoldersScreensAndBadCodes) {
  Doc d;
  neet::CMangaLayer* folder = Append(d.doc, neet::layerTypeFolder, 2);
  folder->SetMode(neet::layerModeThrough);
  TCustomLayerPreset preset = CaptureCustomPreset(*folder, L"Group");
  EXPECT_EQ(preset.mode, 6);
  ASSERT_TRUE(AddCustomLayer(d.doc, &d.undo, preset));
  EXPECT_EQ(d.Active()->Type(), neet::layerTypeFolder);
  EXPECT_EQ(d.Active()->Mode(), neet::layerModeThrough);
  // A normal folder (code 0) comes back normal, not in a new folder's
  // pass-through.
  folder->SetMode(neet::layerModeNormal);
  preset = CaptureCustomPreset(*folder, L"Flat group");
  EXPECT_EQ(preset.mode, 0);
  ASSERT_TRUE(AddCustomLayer(d.doc, &d.undo, preset));
  EXPECT_EQ(d.Active()->Type(), neet::layerTypeFolder);
  EXPECT_EQ(d.Active()->Mode(), neet::layerModeNormal);

  neet::CMangaLayer* grey = Append(d.doc, neet::layerType8, 3);
  // A preset holds only whether there is a screen and its line count, not the screen's type. A
  // line screen is set here so that the loss shows: it comes back as circles, still at 40 lines.
  grey->SetHalftone(neet::halftoneXLine, 40, true);
  preset = CaptureCustomPreset(*grey, L"Tone");
  EXPECT_TRUE(preset.halftoneEnabled);
  EXPECT_EQ(preset.halftoneLine, 40);
  ASSERT_TRUE(AddCustomLayer(d.doc, &d.undo, preset));
  EXPECT_EQ(d.Active()->Type(), neet::layerType8);
  EXPECT_EQ(d.Active()->HalftoneType(), neet::halftoneCircle);
  EXPECT_EQ(d.Active()->HalftoneLine(), 40);

  // Codes from a hand-edited settings file.
  preset = TCustomLayerPreset{};
  preset.name = L"odd";
  // 200 lies outside the mode table, and 6 is pass-through, which the preset's default kind, a
  // 1-bit layer, cannot have. Both still add a layer, in normal mode.
  for (uint8_t mode : {uint8_t(200), uint8_t(6)}) {
    preset.mode = mode;
    ASSERT_TRUE(AddCustomLayer(d.doc, &d.undo, preset));
    EXPECT_EQ(d.Active()->Type(), neet::layerType1);
    EXPECT_EQ(d.Active()->Mode(), neet::layerModeNormal);
  }
  // Unlike a bad mode, an unknown kind has no fallback: the add is refused and the layer count
  // must not change.
  preset.type = 9;
  const int count = d.doc.LayerNum();
  const std::string step = d.LastStep();
  EXPECT_FALSE(AddCustomLayer(d.doc, &d.undo, preset));
  EXPECT_EQ(d.doc.LayerNum(), count);
  EXPECT_EQ(d.LastStep(), step);
}

TEST(CustomLayerPresetTest, AddedUnderAClippedLayerJoinsItsClipping) {
  Doc d;
  neet::CMangaLayer* base = d.Active();
  neet::CMangaLayer* clipped = Append(d.doc, neet::layerType32, 2);
  clipped->SetClipping(true);
  // The new layer goes directly above the active one, so making the base active puts it between
  // the base and the clipped layer. Left unclipped there, it would become the layer that the upper
  // one clips to.
  d.doc.SetActive(0);
  TCustomLayerPreset preset;
  preset.name = L"Shade";
  preset.type = 2;
  ASSERT_TRUE(AddCustomLayer(d.doc, &d.undo, preset));
  // Base, the new layer, then the clipped one: both clip to the base.
  ASSERT_EQ(d.doc.LayerNum(), 3);
  EXPECT_EQ(d.doc.LayerAt(0), base);
  EXPECT_TRUE(d.Active()->Clipping());
  EXPECT_EQ(d.doc.LayerAt(2), clipped);
  EXPECT_TRUE(clipped->Clipping());
  // On top of the stack nothing is clipped above it.
  d.doc.SetActive(d.doc.LayerNum() - 1);
  // The active layer is now the clipped one at the top. The new layer does not take over its
  // clipping, since what counts is the layer above the insertion point.
  ASSERT_TRUE(AddCustomLayer(d.doc, &d.undo, preset));
  EXPECT_FALSE(d.Active()->Clipping());
}

TEST(CustomLayerPresetTest, FullDocumentAddsNothing) {
  Doc d;
  while (d.doc.CanAddLayer()) ASSERT_TRUE(Append(d.doc, neet::layerTypeFolder, 100 + d.doc.LayerNum()));
  // A preset with just a name is accepted while there is room, as the next test shows, so the
  // refusal here comes from the full document.
  TCustomLayerPreset preset;
  preset.name = L"x";
  EXPECT_FALSE(AddCustomLayer(d.doc, &d.undo, preset));
  EXPECT_EQ(d.LastStep(), "");
}

// Another edit (a fill or conversion whose progress window lets the menus
// through) still holds the edit lock: a preset adds nothing until it ends,
// and the add hands its own lock back.
TEST(CustomLayerPresetTest, AddWaitsForAnEditInProgress) {
  Doc d;
  TCustomLayerPreset preset;
  preset.name = L"Sketch";
  {
    // Stands for the other edit and holds the lock until the end of this block. Held() is checked
    // first, because without the lock the refusal below would prove nothing.
    neet::CEventLockScope other;
    ASSERT_TRUE(other.Held());
    EXPECT_FALSE(AddCustomLayer(d.doc, &d.undo, preset));
    EXPECT_EQ(d.doc.LayerNum(), 1);
    EXPECT_EQ(d.LastStep(), "");
  }
  // The same preset and document now succeed, so the lock alone was the reason for the refusal.
  // The lock must be free again afterwards, or later edits would be shut out.
  EXPECT_TRUE(AddCustomLayer(d.doc, &d.undo, preset));
  EXPECT_EQ(d.doc.LayerNum(), 2);
  EXPECT_FALSE(neet::EventLocked());
}

// A layer of every kind captured, written to a settings file at exit, read
// at the next start and added again: the kind it adds and the properties
// it carries. Colours come back opaque; only the 8-bit one keeps a screen.
TEST(CustomLayerPresetTest, EveryKindThroughTheSettingsFile) {
  Doc d;
  // The kind captured, its mode, and the kind expected back. The two kinds differ only for text,
  // which returns as a 1-bit layer.
  struct Case {
    neet::TLayerType captured;
    neet::TLayerMode mode;
    neet::TLayerType added;
  };
  const Case cases[] = {
      {neet::layerType1, neet::layerModeMul, neet::layerType1},
      {neet::layerType8, neet::layerModeScreen, neet::layerType8},
      {neet::layerType32, neet::layerModeBurn, neet::layerType32},
      {neet::layerTypeVector, neet::layerModeDiff, neet::layerTypeVector},
      {neet::layerTypeText, neet::layerModeDark, neet::layerType1},
      {neet::layerTypeFolder, neet::layerModeThrough, neet::layerTypeFolder},
  };
  TCustomLayerPresets presets;
  for (size_t i = 0; i < std::size(cases); ++i) {
    neet::CMangaLayer* layer = Append(d.doc, cases[i].captured, int(10 + i));
    layer->SetMode(cases[i].mode);
    // The values depend on the index so that mixed-up slots show: alpha runs from 40 to 190 in
    // steps of 30, draft is set on even slots, and the colour's last byte grows by one.
    layer->SetAlpha(uint8_t(40 + i * 30));
    layer->SetDraft(i % 2 == 0);
    layer->SetColor(neet::Bpp32(0x80102030u + uint32_t(i)));
    // A screen is set on each layer, whatever its kind, so that the file has the chance to carry
    // one where it does not belong.
    layer->SetHalftone(neet::halftoneYLine, 35, true);
    // The ampersand has to be escaped in XML, so the name also checks that the file gives text
    // back unchanged.
    presets[i] = CaptureCustomPreset(*layer, L"kind & " + std::to_wstring(i));
  }
  testing_support::TempDir dir;
  const std::wstring path = neet::FromFileSystemPath(dir.file("config.xml"));
  neet::CConfigFile written;
  WriteCustomLayerPresets(written, "LayerWindow", presets);
  ASSERT_TRUE(written.Save(path));
  // A second object reads the file, so the values can only come from disk and not from what the
  // writer still holds.
  neet::CConfigFile read;
  ASSERT_TRUE(read.Open(path));
  TCustomLayerPresets again;
  ReadCustomLayerPresets(read, "LayerWindow", again);

  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(AddCustomLayer(d.doc, &d.undo, again[i]));
    const neet::CMangaLayer* added = d.Active();
    EXPECT_EQ(added->Type(), cases[i].added);
    EXPECT_EQ(added->Mode(), cases[i].mode);
    EXPECT_EQ(added->Alpha(), 40 + i * 30);
    EXPECT_EQ(added->Draft(), i % 2 == 0);
    EXPECT_EQ(added->Name(), L"kind & " + std::to_wstring(i));
    // Colour is compared just for the 1-bit and 8-bit results. The 0x80 alpha byte captured above
    // comes back as 0xff.
    if (cases[i].added == neet::layerType1 || cases[i].added == neet::layerType8) {
      EXPECT_EQ(added->Color(), neet::Bpp32(0xff102030u + uint32_t(i)));
    }
    if (cases[i].added == neet::layerType8) {
      EXPECT_EQ(added->HalftoneType(), neet::halftoneCircle);
      EXPECT_EQ(added->HalftoneLine(), 35);
    }
  }
  // Only slots 0 to 5 were filled. An unused slot must come back unnamed, since an empty name is
  // what marks it as free.
  EXPECT_TRUE(again[6].name.empty());
}

TEST(LayerMenuStateTest, Rules) {
  TCustomLayerPresets presets;
  presets[0].name = L"Sketch";
  EXPECT_FALSE(LayerMenuState(nullptr, false, presets).add);
  Doc d;
  // With the second argument true the commands are off even though a document is open, and so is
  // the preset in slot 0, which is named.
  TLayerMenuState s = LayerMenuState(&d.doc, true, presets);
  EXPECT_FALSE(s.add || s.copy || s.remove || s.property || s.custom[0].enabled);
  // The only layer cannot go.
  s = LayerMenuState(&d.doc, false, presets);
  EXPECT_TRUE(s.add && s.addFile && s.addCustom && s.copy && s.property);
  EXPECT_FALSE(s.remove);
  EXPECT_TRUE(s.custom[0].enabled);
  EXPECT_EQ(s.custom[0].text, L"&1 Sketch");
  EXPECT_FALSE(s.custom[1].enabled);

  neet::CMangaLayer* top = Append(d.doc, neet::layerType32, 2);
  // With a second layer in the document, removing becomes possible. Raster stays off because the
  // active layer already holds pixels.
  d.doc.SetActive(1);
  s = LayerMenuState(&d.doc, false, presets);
  EXPECT_TRUE(s.remove);
  EXPECT_TRUE(s.mask);
  EXPECT_FALSE(s.raster);
  top->SetLocked(true);
  s = LayerMenuState(&d.doc, false, presets);
  EXPECT_FALSE(s.remove || s.property);
  top->SetLocked(false);
  // Clipping turns both mask commands off, so it is cleared again before masking is tried below.
  top->SetClipping(true);
  s = LayerMenuState(&d.doc, false, presets);
  EXPECT_FALSE(s.mask || s.maskInverse);
  top->SetClipping(false);
  top->SetMasking(true);
  // Masking type 1 is the inverse mask. Both commands stay available, but only the inverse one
  // carries the check mark.
  top->SetMaskingType(1);
  s = LayerMenuState(&d.doc, false, presets);
  EXPECT_TRUE(s.mask && s.maskInverse && s.maskInverseChecked);
  EXPECT_FALSE(s.maskChecked);

  Append(d.doc, neet::layerTypeVector, 3);
  d.doc.SetActive(2);
  EXPECT_TRUE(LayerMenuState(&d.doc, false, presets).raster);
  while (d.doc.CanAddLayer()) ASSERT_TRUE(Append(d.doc, neet::layerTypeFolder, 100 + d.doc.LayerNum()));
  // The vector layer is made active again, so raster is off here because the document is full and
  // not because of the layer's kind.
  d.doc.SetActive(2);
  s = LayerMenuState(&d.doc, false, presets);
  EXPECT_FALSE(s.add || s.addFile || s.addCustom || s.raster);
}

}  // namespace
