#pragma once
#include "platform/Exception.h"
#include "platform/IniDocument.h"
#include "platform/TAtomicFile.h"
#include <memory>
#include <string>
#include <vector>

class TFileLock;

// A change refused because the file's encoding (the game's ANSI code page)
// cannot hold the text; callers name the value to the user.
class IniEncodingError : public Exception {
  public:
    IniEncodingError(const std::string& file, const std::string& value);
    const std::string& FileName() const { return file_; }
    const std::string& Value() const { return value_; }

  private:
    std::string file_, value_;
};

// Whether a TMemIniFile may write its file. ReadOnly takes no lock and
// touches nothing on disk; its UpdateFile refuses any change.
enum class IniAccess { ReadWrite, ReadOnly };

// An ini file read once when constructed, changed in memory, and written by
// UpdateFile in one replace: every change lands, or none does.
//
// With ReadWrite access the object holds a lock named after the file from
// construction to destruction, so another copy of the program that reads the
// same file waits until this one has written it and no change of either is
// lost. Keep such an object for one action only; another copy waits up to ten
// seconds for the lock, and without it may read but not write. The lock
// belongs to the thread that constructed the object. Such an object also
// removes the temporary file a write cut short left behind.
//
// A seed is a file that a missing file starts as a copy of: its bytes and
// encoding, with the changes over them. UpdateFile then makes the file even
// when no change was asked. A missing seed gives an empty file; one that
// cannot be read refuses the write, which would not be the copy asked for.
class TMemIniFile {
  public:
    explicit TMemIniFile(std::string path, IniEncoding encoding = IniEncoding::Own,
                         IniAccess access = IniAccess::ReadWrite, const std::string& seed = std::string());
    ~TMemIniFile();
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // The number a program reading the file through GetPrivateProfileInt
    // takes from the value (IniDocument::ParseProfileInt), or def.
    int ReadProfileInt(const std::string& section, const std::string& key, int def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;

    // Changes the copy in memory only. Throws at once for a change the file
    // can never take, so a caller can make every change before anything
    // reaches the disk: IniEncodingError for text the game's code page cannot
    // hold, Exception("Unable to write to <path>") for anything else. An own
    // file in the ANSI code page that cannot hold the text becomes UTF-8 with
    // a BOM as a whole.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    bool Modified() const { return modified_; }
    // Writes the changes, if any, in one replace of the file. Changes that
    // leave every byte as it was leave the file untouched. Throws
    // Exception("Unable to write to <path>"), leaving the file as it was.
    void UpdateFile();

    // Why UpdateFile could not write the file now, asked before any change:
    // "Unable to write to <path>: <reason>", or empty text when it can. The
    // reason is a sentence, the system's words for an error or our own: the
    // path names no file or a symbolic link to nothing (seen under Wine only
    // by the write); the file could not be read; another copy of the program
    // holds its lock; the object is ReadOnly; the folder is missing; the file
    // is a folder or read-only; another program holds it open so that it can
    // be neither replaced nor written in place. Opens the file to find out and
    // changes nothing. A later write can still fail (a full disk, a change
    // made meanwhile).
    std::string WriteProblem() const;

    // In memory, like the writes: a section with all its lines, or every line
    // of one key. Nothing to remove changes nothing.
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);
    // The key is there, with any value, in the section that reads look at.
    bool ValueExists(const std::string& section, const std::string& key) const;

  private:
    std::string path_;
    IniEncoding encoding_;
    TAtomicFile file_;
    std::unique_ptr<TFileLock> lock_; // none for ReadOnly
    bool exists_ = false;
    // Why the file could not be read; a write would lose what it holds.
    std::string readProblem_;
    IniForm form_ = IniForm::Utf8;
    bool bom_ = false;
    bool modified_ = false;
    // The bytes as read, so that a write that changes none is left out.
    std::string original_;
    IniDocument document_;
};
