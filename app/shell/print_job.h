#pragma once
// Printing one document without Qt: where the picture goes in the printable
// area, and the 256-row pieces that carry it to a sink (the printer, or a
// counter in tests and measurements).
//
// A document printed at the printer's resolution (scale exactly 1 on both
// axes) goes out slice by slice, each flattened on white; any other scale
// flattens the document once, on white too, and sends bands as wide as the
// paper with the picture stretched into them. Pieces that are entirely
// white are not sent. Positions are device pixels from the printable area's
// top-left corner (negative over the margins).
#include "engine/base/progress.h"

namespace neet {
class CImage32;
class CMangaEngine;
}  // namespace neet

namespace print_job {

constexpr int kBandRows = 256;

// The page as the printer reports it, in device pixels: the printable
// area's size, its corner's offset from the paper's corner, and the paper.
struct Page {
  int dpiX = 0, dpiY = 0;
  int printWidth = 0, printHeight = 0;
  int offsetX = 0, offsetY = 0;
  int pageWidth = 0, pageHeight = 0;
};

struct Plan {
  double scaleX = 0, scaleY = 0;  // device pixels per document pixel
  bool slices = false;            // scale 1 on both axes
  int x = 0, y = 0;               // the picture's top-left
  // The bands span the whole paper, from its corner (-offset): a picture
  // larger than the printable area runs on to the paper's edges as the
  // slices and the preview show it, and a printer whose margins are not
  // alike on both sides still gets everything it can print.
  int bandX = 0, bandY = 0;
  int bandWidth = 0;
  int pieces = 0;                 // slices or bands to go through
  bool empty = true;              // nothing can be printed
};

// Placement 1 centres the picture in the printable area; any other puts it
// at the area's top-left corner.
Plan PlanPrint(const Page& page, int docWidth, int docHeight, int docDpi, int placement);

// Where the pieces go.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual bool Begin() = 0;
  // The image (opaque pixels) with its top-left at (x, y).
  virtual void Draw(int x, int y, const neet::CImage32& image) = 0;
  virtual bool End() = 0;
  virtual void Abort() = 0;
};

enum class Result {
  kPrinted,     // the job ended normally
  kNotStarted,  // the sink could not begin (or nothing printable)
  kAborted,     // the picture could not be made (another edit holds the
                // document, or no memory): nothing was sent, the job was not
                // begun or was abandoned
  kEndFailed,   // the sink failed to finish the job
};

// Prints the document as one job. Progress is reported as a running count
// of pieces.
Result Print(Sink& sink, neet::CMangaEngine& document, const Page& page, int placement,
             neet::ProgressCallback callback);

// True when every pixel is opaque white.
bool AllWhite(const neet::CImage32& image);

}  // namespace print_job
