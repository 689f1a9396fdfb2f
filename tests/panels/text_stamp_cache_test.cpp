// Replayed texts give the pixels of a direct draw, clipped the same way,
// and the cache stays bounded.
#include "engine/panels/text_stamp_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/document/text/text_render.h"
#include "engine/document/text/text_surface.h"

namespace neet {
namespace {

void Direct(CImage32* image, const std::wstring& text, int x, int y, int size, bool bold, TBpp32 colour) {
  CTextSurface32 surface(image);
  CTextRender render;
  render.SetCharSize(size);
  render.SetBold(bold);
  render.SetColor(colour);
  NRECT out;
  render.DrawString(&surface, text, x, y, &out, true);
}

TEST(TextStampCache, ReplayEqualsDirectDrawing) {
  const struct {
    std::wstring text;
    int x, y, size;
    bool bold;
    uint32_t colour;
  } cases[] = {
      {L"ペン [marker.bs]", 54, 4, 12, false, 0xff000000},
      {L"150", 22, 4, 12, true, 0xffff0000},
      {L"Watercolor", -20, -3, 12, false, 0xff000000},  // clipped at the top left
      {L"Edge", 180, 30, 20, true, 0xff000000},         // clipped at the bottom right
  };
  TextStampCache cache;
  for (const auto& c : cases) {
    CImage32 direct(200, 40), replayed(200, 40);
    direct.Fill(Bpp32(0xffdbdbdb));
    replayed.Fill(Bpp32(0xffdbdbdb));
    Direct(&direct, c.text, c.x, c.y, c.size, c.bold, Bpp32(c.colour));
    for (int pass = 0; pass < 2; ++pass) {  // recorded, then replayed from the cache
      replayed.Fill(Bpp32(0xffdbdbdb));
      cache.Draw(&replayed, c.text, c.x, c.y, c.size, c.bold, Bpp32(c.colour));
      EXPECT_TRUE(replayed.IsSame(direct)) << c.x << " pass " << pass;
    }
  }
  EXPECT_EQ(cache.Count(), 4u);
}

TEST(TextStampCache, ForgetsEverythingWhenFull) {
  TextStampCache cache;
  CImage32 image(10, 10);
  for (size_t i = 0; i <= TextStampCache::kMaxTexts; ++i)
    cache.Draw(&image, std::to_wstring(i), 0, 0, 12, false, Bpp32(0xff000000));
  EXPECT_EQ(cache.Count(), 1u);
}

}  // namespace
}  // namespace neet
