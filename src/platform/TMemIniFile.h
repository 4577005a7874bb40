#pragma once
#include "platform/Exception.h"
#include "platform/IniDocument.h"
#include "platform/TIniFile.h"
#include <memory>
#include <string>
#include <vector>

// A change refused because the file's encoding (the game's ANSI code page)
// cannot hold the text; callers name the value to the user.
class IniEncodingError : public Exception {
  public:
    IniEncodingError(const std::string& file, const std::string& value)
        : Exception("Unable to write to " + file), file_(file), value_(value) {}
    const std::string& FileName() const { return file_; }
    const std::string& Value() const { return value_; }

  private:
    std::string file_, value_;
};

// An ini file read once when constructed, changed in memory, and written by
// UpdateFile in one replace: every change lands, or none does.
//
// From construction to destruction the object holds a lock named after the
// file, so another copy of the program that reads the same file waits until
// this one has written it and no change of either is lost. Keep an object for
// one action only; another copy waits up to ten seconds for the lock, and
// without it may read but not write. The lock belongs to the thread that
// constructed the object.
class TMemIniFile {
  public:
    explicit TMemIniFile(std::string path, IniEncoding encoding = IniEncoding::Own);
    ~TMemIniFile();
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const std::string& FileName() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    std::vector<std::string> ReadSection(const std::string& section) const;
    std::vector<std::string> ReadSections() const;
    bool SectionExists(const std::string& section) const;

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
    // Writes the changes, if any, in one replace of the file. Throws
    // Exception("Unable to write to <path>"), leaving the file as it was.
    void UpdateFile();

    // In memory, like the writes: a section with all its lines, or every line
    // of one key. Nothing to remove changes nothing.
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);
    // The key is there, with any value, in the section that reads look at.
    bool ValueExists(const std::string& section, const std::string& key) const;

  private:
    enum class Form { Utf8, Ansi, Utf16Le, Utf16Be };
    class Lock;

    std::string path_;
    IniEncoding encoding_;
    std::wstring target_; // the file itself, through any symbolic link; "\\?\" form
    std::unique_ptr<Lock> lock_;
    bool exists_ = false;
    bool readable_ = true;
    Form form_ = Form::Utf8;
    bool bom_ = false;
    bool modified_ = false;
    IniDocument document_;
};
