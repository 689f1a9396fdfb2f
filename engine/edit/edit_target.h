#pragma once
// The layer an edit of the document's content may change.
namespace neet {

class CMangaEngine;
class CMangaLayer;

// The active layer when it is shown and unlocked, counting the folders above
// it: a folder's lock or hidden eye covers every layer inside. Null
// otherwise, or without a document. The last guard of each engine edit, so
// that no caller's check can be missed.
CMangaLayer* EditableActiveLayer(CMangaEngine* document);

}  // namespace neet
