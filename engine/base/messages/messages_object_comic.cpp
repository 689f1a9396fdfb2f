// The comic-frame properties dialog: its frame templates.
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"

namespace {

// Japanese, English, Simplified Chinese.
constexpr neet::TMessageRow kRows[] = {
    {0, {L"投稿用", L"Pro Manga", L"投稿漫画"}},
    {1, {L"同人誌用", L"Doujin Manga", L"同人志漫画"}},
    {2, {L"投稿用 (見開き)", L"Pro Manga (2-Page Spread)", L"投稿漫画(跨页)"}},
    {3, {L"同人誌用 (見開き)", L"Doujin Manga (2-Page Spread)", L"同人志漫画(跨页)"}},
};

}  // namespace

std::wstring ObjectComicStr(int id) { return neet::MessageText(kRows, id, neet::SLocale()); }

namespace neet {
const TMessageTable kObjectComicStrTable{"ObjectComicStr", kRows, &ObjectComicStr};
}  // namespace neet
