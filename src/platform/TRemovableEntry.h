#pragma once
#include "platform/THandle.h"
#include <optional>
#include <string>

// An entry of a folder opened for removal without following a link. What it
// is, and where the file system says it is, come from the handle, and the
// removal goes through that same handle: nothing can be swapped in between.
// Under Wine a Unix symbolic link to a file is not marked as a link and opens
// as its target; its final path then names the target, which is the one
// sign of it, and a removal would take the target.
class TRemovableEntry {
  public:
    explicit TRemovableEntry(const std::string& path);

    // The system's error when the entry could not be opened; 0 when it was.
    unsigned long OpenError() const { return error_; }
    // As the handle reports it: a folder, a link or other reparse point.
    bool IsFolder() const { return (attributes_ & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsLink() const { return (attributes_ & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    // The full path of what was opened as the file system names it, every
    // link on the way resolved, without the "\\?\" prefix; empty, with the
    // system's reason, when it cannot say.
    std::string FinalPath(std::string& reason) const;
    // Marks it for removal and closes the handle. False, with the system's
    // reason, when it stays.
    bool Remove(std::string& reason);

  private:
    THandle handle_;
    unsigned long error_ = 0;
    unsigned long attributes_ = 0;
};

// The folder's final path, as TRemovableEntry::FinalPath gives it for an
// entry, so that the two compare.
std::string FinalFolderPath(const std::string& folder, std::string& reason);

// Whether the path's last part is a symbolic link (or another reparse point),
// and where it leads: the final path of what it names, every link resolved;
// empty text for a link to nothing, whose target the system cannot name.
// None for a plain file or folder, one that is missing, and one reached
// through a linked folder on the way. Asking about a missing name makes a
// file there for a moment, as only that tells Wine's link to nothing. Wine marks a Unix link to a folder but
// not one to a file, which shows as its target: its final path, against
// the final path of its folder and its own name, is the sign of it.
std::optional<std::string> SymbolicLinkTarget(const std::string& path);
