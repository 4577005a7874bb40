/*
 * Loads an ini file into an IniDocument and writes it back in one replace. The constructor locks
 * the file for ReadWrite access and reads its bytes, or a seed's for a missing file. It detects
 * the encoding and BOM, turns UTF-16 into UTF-8, and keeps the raw bytes in original_. Reads and
 * changes then touch only document_, and changes set modified_. UpdateFile encodes the document
 * back in the form it was read in. It refuses without the lock or after a read problem, and leaves
 * the disk alone when the bytes are unchanged.
 */
#include "platform/TMemIniFile.h"
#include "platform/Exception.h"
#include "platform/PlatformText.h"
#include "platform/TFileLock.h"
#include "platform/Text.h"
#include "platform/WholeFile.h"
#include <windows.h>
#include <initializer_list>
#include <limits>

namespace {
// The fold handed to the document's codec is the name upper-cased through UTF-16 and back to
// UTF-8.
std::string FoldName(std::string_view name) {
    return WideToUtf8(UpperCase(Utf8ToWide(name)));
}

// Without ansi, the codec keeps IniCodec's own Decode and Encode. With ansi, lines decode from the
// ANSI code page and encode back through Utf8ToAnsiExact, which reports text the page cannot hold.
IniCodec CodecFor(bool ansi) {
    IniCodec codec;
    codec.Fold = FoldName;
    if (ansi) {
        codec.Decode = [](std::string_view line) { return AnsiToUtf8(line); };
        codec.Encode = Utf8ToAnsiExact;
    }
    return codec;
}

Exception UnableToWrite(const std::string& path) {
    return Exception(PlatformText("IniUnableToWrite", "Unable to write to %1", {path}));
}
} // namespace

// It carries the same "Unable to write to" message as other write failures, plus the file and the
// value that could not be encoded.
IniEncodingError::IniEncodingError(const std::string& file, const std::string& value)
    : Exception(UnableToWrite(file)), file_(file), value_(value) {}

TMemIniFile::TMemIniFile(std::string path, IniEncoding encoding, IniAccess access, const std::string& seed)
    : path_(std::move(path)), encoding_(encoding), file_(path_) {
    // A ReadOnly object, or a path that names no file, gets no lock_, so UpdateFile refuses any
    // change.
    if (access == IniAccess::ReadWrite && !file_.Target().empty()) {
        // The lock is held until destruction. When another holder keeps it past the wait, Owned is
        // false.
        lock_ = std::make_unique<TFileLock>(file_.Target());
        // Only while no other copy can be writing this file.
        if (lock_->Owned())
            file_.RemoveLeftover();
    }
    std::string bytes;
    // Reads never fail: a file that cannot be read gives every default.
    TAtomicFile::ReadResult read = file_.Read(bytes, readProblem_);
    // exists_ records whether a file was really on disk, so UpdateFile writes a missing file even
    // when its bytes equal original_. This is how a seed copy with no changes still gets made.
    exists_ = read == TAtomicFile::ReadResult::Read;
    // The seed is read whole with no size limit. Setting read to Read sends its bytes through
    // encoding detection below, as if they were the file's own.
    if (read == TAtomicFile::ReadResult::Missing && !seed.empty()) {
        WholeFile copy = ReadWholeFile(seed, std::numeric_limits<std::size_t>::max());
        if (copy.Read()) {
            bytes = std::move(copy.Bytes);
            read = TAtomicFile::ReadResult::Read;
        } else if (copy.Error != ERROR_FILE_NOT_FOUND && copy.Error != ERROR_PATH_NOT_FOUND) {
            // A seed not there, nor its folder (an edition never started), is an empty start; anything else
            // would lose what it holds.
            read = TAtomicFile::ReadResult::Failed;
            readProblem_ =
                PlatformText("IniSeedUnreadable", "It was to start as a copy of %1, which cannot be read: %2",
                             {seed, copy.Problem});
        }
        // The copy is made even when nothing in it changes.
        modified_ = true;
    }
    std::string_view body = bytes;
    // Still Missing, meaning no seed or a seed that was not found: an own file starts as UTF-8
    // with a BOM, an Ansi file as ANSI without one.
    if (read == TAtomicFile::ReadResult::Missing) {
        form_ = encoding_ == IniEncoding::Own ? IniForm::Utf8 : IniForm::Ansi;
        bom_ = encoding_ == IniEncoding::Own;
    } else {
        // layout.Bom is the BOM's length in bytes. It is cut from body so the document never sees
        // it, and bom_ remembers to write it back.
        IniLayout layout = IniCodec::Detect(bytes, encoding_);
        form_ = layout.Form;
        bom_ = layout.Bom > 0;
        body.remove_prefix(layout.Bom);
    }
    // UTF-16 text is converted to UTF-8 and given the UTF-8 codec; UpdateFile converts it back in
    // the same byte order.
    if (form_ == IniForm::Utf16Le || form_ == IniForm::Utf16Be) {
        std::string text;
        // A stray last byte would be lost by a write.
        if (!IniCodec::Utf16ToUtf8(body, form_ == IniForm::Utf16Be, text) && readProblem_.empty())
            readProblem_ = PlatformText("IniHalfCharacter", "Its UTF-16 text ends in half a character.");
        document_ = IniDocument(text, CodecFor(false));
    } else {
        document_ = IniDocument(body, CodecFor(form_ == IniForm::Ansi));
    }
    // original_ keeps the bytes exactly as read, BOM included, since UpdateFile compares its whole
    // output with them.
    original_ = std::move(bytes);
}

TMemIniFile::~TMemIniFile() = default;

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& def) const {
    // A missing key gives def. A key present with an empty value gives empty text, not def.
    return document_.Value(section, key).value_or(def);
}

int TMemIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    std::optional<std::string> text = document_.Value(section, key);
    int value = 0;
    // def is returned when the key is missing or ParseInteger rejects its text.
    return text && IniDocument::ParseInteger(*text, value) ? value : def;
}

int TMemIniFile::ReadProfileInt(const std::string& section, const std::string& key, int def) const {
    const std::optional<std::string> text = document_.Value(section, key);
    return text ? IniDocument::ParseProfileInt(*text).value_or(def) : def;
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    // Any integer other than 0 reads as true. Text that is no integer gives def, as 1 or 0.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& section) const {
    return document_.Keys(section);
}

std::vector<std::string> TMemIniFile::ReadSections() const {
    return document_.Sections();
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    IniDocument::SetResult result = document_.TrySet(section, key, value);
    // An own file read as ANSI that cannot take the text is re-encoded as a whole to UTF-8 with a
    // BOM, and the set is tried once more. modified_ is set here because the file's bytes now
    // change even if the second try fails.
    if (result == IniDocument::SetResult::Unencodable && encoding_ == IniEncoding::Own &&
        form_ == IniForm::Ansi && document_.Reencode(CodecFor(false))) {
        form_ = IniForm::Utf8;
        bom_ = true;
        modified_ = true;
        result = document_.TrySet(section, key, value);
    }
    // For the game's ANSI file, each of the three texts is converted in turn, and the first one
    // the code page cannot hold is named in IniEncodingError. If all three convert, the generic
    // error below is thrown.
    if (result == IniDocument::SetResult::Unencodable && encoding_ == IniEncoding::Ansi) {
        std::string bytes;
        for (const std::string* text : {&section, &key, &value})
            if (!Utf8ToAnsiExact(*text, bytes))
                throw IniEncodingError(path_, *text);
    }
    // Any other failure of TrySet ends here, as does an Unencodable that was not resolved above.
    if (result != IniDocument::SetResult::Done)
        throw UnableToWrite(path_);
    modified_ = true;
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::EraseSection(const std::string& section) {
    // modified_ is set only when something was removed, so removing nothing leaves UpdateFile
    // nothing to write.
    if (document_.EraseSection(section))
        modified_ = true;
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (document_.DeleteKey(section, key))
        modified_ = true;
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return document_.Value(section, key).has_value();
}

void TMemIniFile::UpdateFile() {
    // With no change, nothing is touched and no lock is needed, even for a ReadOnly object.
    if (!modified_)
        return;
    // Without the lock another copy may be writing what we read.
    if (!readProblem_.empty() || !lock_ || !lock_->Owned())
        throw UnableToWrite(path_);
    // The bytes are rebuilt in the form they were read in: the BOM first if there was one, then
    // the document as its codec encodes it, converted to UTF-16 in the byte order read if the file
    // was UTF-16.
    std::string bytes(bom_ ? IniCodec::Bom(form_) : std::string_view());
    if (form_ == IniForm::Utf16Le || form_ == IniForm::Utf16Be)
        bytes += IniCodec::Utf8ToUtf16(document_.Bytes(), form_ == IniForm::Utf16Be);
    else
        bytes += document_.Bytes();
    // The disk is skipped only when a file existed and the new bytes match it exactly. A new file
    // or a seed copy always goes through Write.
    if (!(exists_ && bytes == original_) && !file_.Write(bytes))
        throw UnableToWrite(path_);
    // After a write the object matches the disk again, so a later UpdateFile compares against
    // these bytes and does nothing without new changes.
    exists_ = true;
    original_ = std::move(bytes);
    modified_ = false;
}

// The reasons are checked in the order UpdateFile meets them: a read problem, no lock, a lock held
// elsewhere, and only then what the file itself allows.
std::string TMemIniFile::WriteProblem() const {
    std::string reason;
    if (!readProblem_.empty())
        reason = readProblem_;
    else if (!lock_)
        reason = PlatformText("IniOpenedForReading", "It was opened for reading only.");
    else if (!lock_->Owned())
        reason = PlatformText("IniWrittenByOtherCopy", "Another copy of the program is writing it.");
    else
        reason = file_.WriteProblem();
    // No reason means the write can go ahead; otherwise the reason is wrapped with the path.
    if (reason.empty())
        return reason;
    return PlatformText("IniUnableToWriteBecause", "Unable to write to %1: %2", {path_, reason});
}
