#pragma once
#include <string>

// A file read whole and written whole. A write puts the new bytes into a
// temporary file beside the file, which then replaces it in one step and
// takes its attributes; a write cut short leaves at most that temporary file,
// which RemoveLeftover takes away. When another program keeps the file from
// being replaced but it can be written, the replace is retried briefly and
// the bytes then go in place, as the platform's own ini functions write. A
// symbolic link is followed: its target is written and the link stays. A
// link to nothing is never replaced by a plain file: the write is refused.
// No lock here: a caller that needs one holds a TFileLock on Target().
class TAtomicFile {
  public:
    explicit TAtomicFile(const std::string& path);

    // The file's full path in "\\?\" form, through any symbolic link; empty
    // when the path can name no file.
    const std::wstring& Target() const { return target_; }

    enum class ReadResult { Read, Missing, Failed };
    // With full sharing, so that a read never gets in the way of another
    // program's use of the file. On Failed, problem says why.
    ReadResult Read(std::string& bytes, std::string& problem) const;

    // Why Write would fail now, as a sentence, or empty text. Opens the file
    // to see whether it can be replaced or written, and changes nothing; a
    // missing file is made and dropped at once, since under Wine a symbolic
    // link to nothing looks missing until a file is made in its place.
    std::string WriteProblem() const;
    // False, leaving the file as it was, when the bytes cannot land whole.
    bool Write(const std::string& bytes) const;

    // Removes the temporary file of a write cut short. Only for a caller that
    // holds the lock, so that it never takes another writer's file.
    void RemoveLeftover() const;

  private:
    std::wstring target_;
    // The path names a symbolic link whose target does not exist.
    bool dangling_ = false;
};
