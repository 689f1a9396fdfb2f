/*
 * Checks the text VKString gives for single key codes, many of them at the edges of a run: 0x87 is
 * F24 while 0x88 is empty. 0xFFFF, which does not fit in one byte, must give an empty string too.
 */
#include "engine/input/key_names.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(KeyNamesTest, FixedNames) {
  const struct {
    uint16_t key;
    const wchar_t* name;
  } cases[] = {
      {0x00, L""},        {0x01, L""},      {0x02, L""},           {0x03, L"Break"},
      {0x0C, L""},        {0x1C, L"変換"},  {0x1D, L"無変換"},     {0x23, L"End"},
      {0x24, L"Gine"},    {0x25, L"Left"},  {0x30, L"0"},          {0x3A, L""},
      {0x5A, L"Z"},       {0x60, L"Num0"},  {0x69, L"Num9"},       {0x6C, L","},
      {0x6E, L"."},       {0x70, L"F1"},    {0x87, L"F24"},        {0x88, L""},
      {0xA5, L"Alt(R)"},  {0xB7, L"App2"},  {0xB8, L""},           {0xFFFF, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(VKString(c.key), c.name) << std::hex << c.key;
}

}  // namespace
}  // namespace neet
