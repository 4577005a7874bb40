#pragma once
#include "app/game/Editions.h"
#include <optional>
#include <string>
#include <string_view>

// What the game's and mods' own files say of the patch they are or need, and
// whether an executable may use more than 2 GB. Portable code, with no system
// call, so that it also builds natively for fuzzing; the files are read
// elsewhere. Anything these readers do not recognise gives nothing, never a guess.

// A patch level as the game's defines hold it: the version times 100 (319
// for 3.19), 1xx the base game, 2xx Warlords, 3xx Beyond the Sword. Only
// the patches each edition had count, from its release to its last official
// patch: 1.00 to 1.74, 2.00 to 2.13, 3.00 to 3.19.
bool IsPatchLevel(int level);
bool IsPatchLevelOf(int level, Edition edition);
// "3.19" for 319; empty for a number that is no patch level.
std::string PatchText(int level);

// The integer defines of Assets\XML\GlobalDefines.xml that tell a version:
// CIV4_VERSION, the version of the game the file belongs to, and
// MIN_VERSION, the oldest a mod says it runs on. Each only when a <Define>
// block names it in <DefineName> and holds a whole number in <iDefineIntVal>;
// the first such block wins, and comments count for nothing.
struct GlobalDefines {
    std::optional<int> Civ4Version;
    std::optional<int> MinVersion;
};
GlobalDefines ParseGlobalDefines(std::string_view xml);

// The patch level a mod's CvModName.py says it needs: the last unindented
// `civVersion = "3.19"` (either quote), as mods built on the common
// interface mod write it; none when there is none or it is no patch level.
std::optional<int> ParseCvModNameVersion(std::string_view python);

// Text from another program's files or a mod's (a Steam branch, a mod's name)
// as Korvanta shows it: each run of control characters one space, none at
// either end, bytes that are no UTF-8 as U+FFFD, and at most
// MaxOutsideText characters, the last of them an ellipsis when it is cut.
constexpr size_t MaxOutsideText = 64;
std::string OutsideText(std::string_view text);

// Whether the COFF header of an executable whose first bytes these are has
// IMAGE_FILE_LARGE_ADDRESS_AWARE: "MZ", the PE header's offset at 0x3C,
// "PE\0\0" there, and the header's Characteristics 22 bytes after it. None
// when the bytes are no such executable or end before the flag.
std::optional<bool> ParseLargeAddressAware(std::string_view head);
// As much of an executable as ParseLargeAddressAware looks at; a header
// placed further in is taken as no header.
constexpr size_t MaxExecutableHead = 64 * 1024;
