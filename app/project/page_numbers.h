#pragma once
// Page numbers laid over page documents. A number is never part of the page
// document: it is an overlay of the document (CMangaEngineOverlay), which
// the document window shows and exports composite, but which document
// files and thumbnails ignore.
//
// A number stands in the trim box of the page's comic template (the
// template's outer width × height in cm, centred on the page), placed by
// the page's placement or, when that is -1, the project's: 0 centre, 1
// against the outer edge, 2 against the binding edge (all three resting on
// the bottom of the trim box), 3 hidden in the gutter (against the binding
// edge, vertically centred). The project's and the page's shifts, in mm,
// move it towards the binding and up; the hidden placement ignores them.
// Lengths become pixels at the document's resolution (cm × dpi / 2.54).
//
// The digits are black and hard-edged, with an optional white edge, in the
// style's font (the first installed font when it is not installed) and
// size in points. A size that is not a positive number takes the style's
// default; sizes render within the text renderer's 512-pixel cap and edges
// within 0..64 pixels, whatever a project file holds.
namespace neet {

class CFontList;
class CImage32;
class CMangaEngine;
class CMangaPage;
class CMangaProjectView;

// Renders the number of page i (i + begin) into image with the style and
// the overrides of `page`, and gives in *x, *y the image's top-left corner
// relative to the centre of the trim box, truncated toward zero and kept
// within ± the document's size. False, with *x = *y = 0 and image
// untouched, when the page has no comic template or no number by choice;
// also false when the number cannot be rendered.
bool GetNombreImage(const CMangaProjectView& project, const CMangaPage& page, const CMangaEngine& document,
                    const CFontList& fonts, CImage32* image, int* x, int* y, int i);

// Replaces the document's overlays with the number of page i at the
// document's centre; for a spread page, the numbers of page i and its
// partner, each about the centre of its half (the template's open offset
// plus half its trim width from the centre line), both from page i's
// record. Nothing is added for a page without a comic template or a
// spread page without partner, nor past the document's eight overlays.
void SetNombre(const CMangaProjectView& project, const CMangaPage& page, CMangaEngine& document,
               const CFontList& fonts, int i);

// Removes every overlay of the document.
void ClearNombre(CMangaEngine& document);

}  // namespace neet
