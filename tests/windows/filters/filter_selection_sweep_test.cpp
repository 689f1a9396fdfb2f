// Every grey-taking filter dialog through its entry, on a layer placed off
// the canvas origin with a selection: OK changes pixels only under the
// selection (mosaic's square blocks excepted, which may reach past it) and
// one undo gives every pixel back.
#include "tests/windows/filters/filter_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <functional>

#include "app/registry/window_registry.h"
#include "app/windows/filters/filter_entries.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_mosaic.h"
#include "app/windows/filters/form_filter_motion.h"
#include "app/windows/filters/form_filter_noise.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_radial.h"
#include "platform/qt/track_bar.h"
#include "platform/qt/up_down.h"

namespace selection_sweep {

using filter_test::FilterDocument;
using filter_test::Pixels;
using platform::ModalDialog;

class SelectionSweepTest : public filter_test::FilterTest {
 protected:
  // The entries are called without a form, so the fixture's own forms are published through these
  // globals before a test body runs; the set lambdas then act on the same objects the entries
  // open.
  SelectionSweepTest() {
    FormFilterGauss = &gauss;
    FormFilterMotion = &motion;
    FormFilterRadial = &radial;
    FormFilterNoise = &noise;
    FormFilterPoster = &poster;
    FormFilterMosaic = &mosaic;
    FormFilterLevel = &level;
  }
  // The body runs before the members are destroyed, so the globals are cleared while the forms
  // still exist and none is left pointing at a dead form.
  ~SelectionSweepTest() override {
    FormFilterGauss = nullptr;
    FormFilterMotion = nullptr;
    FormFilterRadial = nullptr;
    FormFilterNoise = nullptr;
    FormFilterPoster = nullptr;
    FormFilterMosaic = nullptr;
    FormFilterLevel = nullptr;
  }

  TFormFilterGauss gauss;
  TFormFilterMotion motion;
  TFormFilterRadial radial;
  TFormFilterNoise noise;
  TFormFilterPoster poster;
  TFormFilterMosaic mosaic;
  TFormFilterLevel level;
};

TEST_F(SelectionSweepTest, GreyLayerOffTheOriginKeepsToTheSelectionAndUndoes) {
  struct Case {
    const char* name;
    std::function<void()> enter;
    std::function<void()> set;
    bool squareBlocks;
  } cases[] = {
      {"gauss", [] { FilterGaussExecute(); }, [&] { gauss.TrackBarValue()->SetPosition(40); }, false},
      {"motion", [] { FilterMotionExecute(); }, [&] { motion.TrackBarStrength()->SetPosition(20); }, false},
      {"radial", [] { FilterRadialExecute(); }, [&] { radial.TrackBarStrength()->SetPosition(100); }, false},
      {"noise", [] { FilterNoiseExecute(); }, [&] { noise.TrackBar()->SetPosition(200); }, false},
      {"poster", [] { FilterPosterExecute(); }, [&] { poster.UpDownStep()->SetPosition(3); }, false},
      {"mosaic", [] { FilterMosaicExecute(); },
       [&] {
         // Both mosaic cases run on the same form, so each sets block size and type itself instead
         // of relying on what the case before left.
         mosaic.UpDownX()->SetPosition(9);
         mosaic.UpDownY()->SetPosition(9);
         mosaic.ComboBoxType()->setCurrentIndex(0);
       },
       false},
      {"mosaic square", [] { FilterMosaicExecute(); },
       [&] {
         mosaic.UpDownX()->SetPosition(9);
         mosaic.UpDownY()->SetPosition(9);
         mosaic.ComboBoxType()->setCurrentIndex(1);
       },
       true},
      {"levels", [] { FilterLevelExecute(-1); }, [&] { level.Output().SetPosForce(1, 100); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilterDocument d(384, 256, neet::layerType8);
    Open(d);
    // After the resize and the offset the layer spans page x -128 to 383, so a layer x is the page
    // x plus 128.
    d.Layer().Image8().Resize(512, 256);
    d.Layer().SetOffset(-128, 0);
    // Hard edges for the blurs and every grey for posterize and levels.
    neet::CImageTile8& image = d.Layer().Image8();
    // Squares of 16 pixels alternate between x and 255 - y: (20, 0) gives 1 + 0, odd, hence 20,
    // while (0, 0) gives 255. The cast wraps x past 255, so x = 300 counts as 44.
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        image.PixelSet(x, y, neet::TBpp8(uint8_t((x / 16 + y / 16) & 1 ? x : 255 - y)));
    d.Layer().OnUpdate();
    // Given in page coordinates: x 150 is layer column 278, the left edge used in the check below.
    d.Select(150, 100, 100, 60);
    const std::vector<uint32_t> before = Pixels(d.Layer().Image8());
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      c.set();
      return platform::kModalOk;
    });
    c.enter();
    // A fatal check, because UndoOnce below needs a recorded step.
    ASSERT_EQ(d.undo.Count(), 1);
    const std::vector<uint32_t> after = Pixels(d.Layer().Image8());
    // The selection in layer pixels; square blocks of 9 may reach a block
    // further.
    const neet::NRECT selection = c.squareBlocks ? neet::NRECT(278 - 9, 100 - 9, 100 + 18, 60 + 18)
                                                 : neet::NRECT(278, 100, 100, 60);
    // The vectors are flat, so the layer width 512 goes along to find the rows. For square blocks
    // the 100 × 60 area grows by 9 on each side, to x 269 to 386 and y 91 to 168. The floor of 100
    // catches a filter that does nothing, which the undo comparison alone would let pass.
    EXPECT_GT(filter_test::ChangedWithin(before, after, 512, selection, neet::NRECT(0, 0, 512, 256)), 100);
    d.UndoOnce();
    EXPECT_EQ(Pixels(d.Layer().Image8()), before);
  }
}

}  // namespace selection_sweep
