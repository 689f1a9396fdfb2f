#pragma once
// Edits refused because the active layer is locked, by its own lock or a
// folder's above it, say so rather than change nothing in silence.
namespace neet {
class CMangaEngine;
}

// True, once the message is shown, when the active layer is locked: the
// command must then leave the document as it is.
bool RefusedForLockedLayer(const neet::CMangaEngine& engine);
