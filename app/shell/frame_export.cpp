#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/long_operation.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/base/progress_run.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/image/image_filter.h"
#include "engine/image/png_writer.h"
// Qt after this line.
#include "app/shell/frame_export.h"

#include <QWidget>
#include <vector>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/folder_dialog.h"

namespace {

constexpr int kMainStrFileExists = 45;
constexpr int kMainStrSaveFailed = 46;

bool WritePng(const std::wstring& path, neet::CImageTile32* image, neet::ProgressCallback progress) {
  return neet::SavePng32(path, image, progress);
}

void Warn(int message, const std::wstring& path) {
  neet::ShowDialog(nullptr, MainStr(message) + L"\n\n" + path, neet::DT_EXCLAMATION, neet::DB_OK);
}

// Every tile of the grid present (empty places become transparent tiles)
// and composited over the colour, so empty areas show the background too.
void OverBackground(neet::CImageTile32& image, neet::TBpp32 colour) {
  for (int row = 0; row < image.TilesDown(); ++row)
    for (int column = 0; column < image.TilesAcross(); ++column)
      if (neet::CImage32* tile = image.TileAlloc(column, row)) tile->Filter(neet::filterOverColor, colour);
}

}  // namespace

std::wstring FrameFileName(const std::wstring& folder, int frame) {
  std::wstring number = neet::IntToStringN(frame);
  if (number.size() < 3) number.insert(0, 3 - number.size(), L'0');
  return folder + number + L".png";
}

bool ExportFrames(neet::CMangaEngine& document, const std::wstring& folder, FrameWriter writer) {
  if (!writer) writer = WritePng;
  const std::vector<int> frames = document.Animation().GetExportLayerIndex();
  std::vector<std::wstring> names;
  names.reserve(frames.size());
  for (size_t k = 0; k < frames.size(); ++k) {
    names.push_back(FrameFileName(folder, int(k)));
    if (neet::IsFileExists(names.back())) {
      Warn(kMainStrFileExists, names.back());
      return false;
    }
  }
  std::wstring firstFailure;
  bool cancelled = false;
  {
    // Hundreds of frames take long: the progress window offers Cancel.
    neet::LongOperationScope progress(true);
    neet::CProgressRun run(neet::MangaCallback(), frames.size());
    for (size_t k = 0; k < frames.size(); ++k) {
      if (!run.StartItem(k)) break;
      // One frame image at a time: a long animation never holds more.
      // A frame that cannot be flattened (out of memory) is not written:
      // a blank or partial picture would pass for the frame.
      neet::CImageTile32 image;
      bool written = document.Raster().RasterizeFolder(&image, document.LayerAt(frames[k]));
      if (written) {
        if (!document.CheckerBG()) OverBackground(image, document.BGColor());
        // A write cancelled part way leaves no file under the frame's name.
        written = writer(names[k], &image, &neet::CProgressRun::Report);
      }
      if (run.Cancelled()) break;
      if (!written && firstFailure.empty()) firstFailure = names[k];
    }
    cancelled = run.Cancelled();
  }
  // A failure before the cancel is still reported: those frames are missing.
  if (!firstFailure.empty()) Warn(kMainStrSaveFailed, firstFailure);
  return firstFailure.empty() && !cancelled;
}

void ExportFramesCommand(QWidget* owner) {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  neet::CMangaEngine* document = child ? child->Engine() : nullptr;
  if (!document) return;
  const std::wstring folder = neet::CFolderDialog().GetPath(owner);
  if (folder.empty()) return;
  ExportFrames(*document, folder);
}
