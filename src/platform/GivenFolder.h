#pragma once
#include <string>

// Why a folder the player gave cannot be used as it stands.
enum class FolderFault {
    None,
    // Nothing given.
    Empty,
    // Not a full path: a bare name, ".", "C:folder", "\folder" or a share without its name.
    Relative,
    // A space or tab before or after the text, which the system would drop or keep unseen.
    OuterBlank,
    // "\\?\", "\\.\" or "\??\": handed to the system as it stands, past its own checks.
    DevicePath,
    // A component that names a device (CON, NUL, COM1, LPT1, with or without an extension).
    DeviceName,
    // A character no file name may hold.
    ForbiddenCharacter,
    // The folder's file of the given name would pass the classic path limit.
    TooLong,
};

// A folder the player gave (typed, browsed, picked, stored), checked once
// where it enters: made absolute, without a trailing backslash but for a
// drive's root, or refused with why. Nothing on disk is looked at: a folder
// that does not exist yet is as good as one that does.
class GivenFolder {
  public:
    // fileInside names a file the folder must be able to hold with its full
    // path within the classic limit (MAX_PATH, its closing null included).
    GivenFolder(const std::string& given, const std::string& fileInside);

    bool Usable() const { return fault_ == FolderFault::None; }
    FolderFault Fault() const { return fault_; }
    // What the player gave, exactly.
    const std::string& Given() const { return given_; }
    // The full path; empty when refused.
    const std::string& Path() const { return path_; }
    // What the fault is about: the device's component, the character; else empty.
    const std::string& Part() const { return part_; }

  private:
    std::string given_;
    std::string path_;
    std::string part_;
    FolderFault fault_ = FolderFault::None;
};

// Whether path is folder itself or lies below it, letters' case aside; both full paths.
bool IsSameOrInside(const std::string& path, const std::string& folder);
