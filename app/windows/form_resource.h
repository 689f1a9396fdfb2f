#pragma once
// TFormResource: the store of named pictures the tool window, the snap bar
// and the document windows draw with. The names are the store's own
// ("ImageBrushBrush", "ImageAlignBrushOff", "ImageMaterialRot", ...); each
// maps to one built-in picture that neet::LoadResource reads, so there is
// one loader and this is only the table of names. Pictures come as a screen
// capture gives them: every pixel opaque, a tool icon's red its coverage.
// No Qt; nothing to create or destroy.
namespace neet {
class CImage32;
}

class TFormResource {
 public:
  // The built-in picture behind a store name; null for an unknown name.
  static const char* PictureName(const char* name);
  // image becomes the named picture at its own size; false, image
  // unchanged, for an unknown name or a picture that cannot be read.
  static bool Load(const char* name, neet::CImage32* image);
};
