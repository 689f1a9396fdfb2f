#pragma once
// The layered part of the PSD writer: which records a document gives, in
// which order, and the layer and mask section built from them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/file_access.h"
#include "engine/base/progress.h"
#include "engine/files/psd_write.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;

// Marks the end of a folder's contents in the record order.
inline constexpr int kPsdDivider = -1;

// Layer indices, top of the stack first, with a divider mark after the
// last member of every folder (a folder without members is followed by
// its mark directly). Folder membership comes from the parent IDs; a
// parent naming no folder, or a cycle, closes what is open and never
// makes the walk loop.
std::vector<int> PsdRecordOrder(const CMangaEngine& document);

// Writes the layer and mask section of the entries (record order, top
// first) at the file's position: lengths, records, channel data, padding
// and an empty global mask. False when a section would pass 4 GiB or the
// progress callback answered false (cancel); write errors are left in the
// file object. The background layer (null for
// none) is the paper, not a layer colour: forcing black or white leaves it.
bool WritePsdLayerSection(CFileSeek& file, CMangaEngine& document, const std::vector<int>& order,
                          const CSavePSDInfo& info, const CMangaLayer* background, ProgressCallback progress);

}  // namespace neet
