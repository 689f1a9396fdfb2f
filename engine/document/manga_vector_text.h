#pragma once
// Re-rendering a text object with working memory kept between renderings
// (the text editor's live preview): as UpdateText(object, balloon) of
// manga_vector.h, the 32-bit rendering written into the object's tiles.
#include "engine/document/manga_vector.h"
#include "engine/document/text/text_scratch.h"

namespace neet {

bool UpdateText(CMangaVector* object, CTextBalloon& balloon, CTextScratch& scratch);

}  // namespace neet
