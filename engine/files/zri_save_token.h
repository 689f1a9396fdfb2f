#pragma once
// The save token of a layered document: one random text written by a save
// into both of its files (the XML root's "saveToken" attribute and the
// companion's "saveToken" chunk), so that a pair written by one save can be
// told from an XML file and a companion left by two saves. Files written
// before tokens existed carry neither, and pair as before.
#include <string>

namespace neet {

class CPackerDecode;

inline constexpr char kZRISaveTokenName[] = "saveToken";

// A new token: 32 hex digits from the system's random source.
std::string NewZRISaveToken();

// The token of a loaded companion, or empty when it has none.
std::string ZRIChunkToken(const CPackerDecode& chunks);

// The name the old companion is kept under while a save replaces it:
// "COMPANION.previous", the companion's name shortened to fit when needed
// (FitFilePath).
std::wstring ZRIPreviousPath(const std::wstring& companionPath);

// Puts back the pair a killed save left mixed: when the companion's token
// differs from the XML file's and ZRIPreviousPath (the old companion,
// kept by the save until the XML file was in place) carries the XML file's
// token, that file replaces the companion. True when the pair at the paths
// was put back.
bool RecoverZRIPair(const std::wstring& xmlPath, const std::wstring& companionPath);

}  // namespace neet
