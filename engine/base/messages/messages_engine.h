#pragma once
// The engine's message table and the interface language.
//
// S(id) gives one of the engine's 112 user-visible texts (names of operations
// and object kinds, status captions and tool hints, default layer names,
// questions, progress texts) in the interface language, with the parameter
// markers "%0", "%1", "%2" filled in from the values last stored by SParam.
// The windows' own tables (messages_window.h) read the same language.
//
// The language is process-wide state of the UI thread: set once at start-up,
// before any window is built, and only read afterwards.
#include <array>
#include <string>

namespace neet {

// The number of an engine message, 0 to 117.
using TMangaString = int;
constexpr int kMangaStringCount = 118;

// The interface languages, numbered as every message table indexes its texts.
enum TMessageLanguage { ML_JAPANESE = 0, ML_ENGLISH = 1, ML_CHINESE = 2 };
constexpr int kMessageLanguageCount = 3;

// The interface language, a TMessageLanguage; 0 at start. Other values are
// possible and give no window-table texts.
extern int g_mangaLocale;
// The values of "%0", "%1", "%2"; they keep their values until set again.
extern std::array<std::wstring, 3> g_mangaStringParam;

// The text of id in the interface language, parameters filled in. Language 1
// or 2 takes its own text where it has one and the Japanese text otherwise;
// any other language value gives the Japanese text. An id outside 0-117 gives
// the empty string.
std::wstring S(TMangaString id);

// The raw text of id in one language, parameters not filled in; the empty
// string for an id outside 0-117.
std::wstring S_JPN(TMangaString id);
std::wstring S_EN(TMangaString id);
std::wstring S_CH(TMangaString id);

// Stores text as parameter index (0, 1 or 2); any other index is ignored.
void SParam(int index, const std::wstring& text);

// Replaces the first "%0" in text by parameter 0, then the first "%1" by
// parameter 1, then the first "%2" by parameter 2, each step on the text as
// the one before left it.
void SReplace(std::wstring& text);

void SetSLocale(int locale);
int SLocale();

// The interface-language setting kept in the settings file. It is numbered
// differently from the language: 0 follows the system language, 1 Japanese,
// 2 English, 3 Chinese.
enum TLanguageSetting { LS_AUTOMATIC = 0, LS_JAPANESE = 1, LS_ENGLISH = 2, LS_CHINESE = 3 };

// The interface language for a setting; systemLocale (a language, e.g. from
// platform::SystemLanguage) serves for automatic and for a setting value that
// is none of the four, as a damaged settings file may hold.
int LocaleFromLanguageSetting(int setting, int systemLocale);

}  // namespace neet
