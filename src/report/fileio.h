// Checked output files over POSIX calls, and the one error type they raise.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace knight {

// A failed open, write or close. Carries the file's name and the system's reason, and reads as
// a complete sentence for the user.
class IoError : public std::runtime_error {
public:
    // `action` completes "Не удалось ... файл": "создать", "записать", ...; errnum is an errno
    // value.
    IoError(std::string fileName, std::string_view action, int errnum);

    const std::string& FileName() const { return fileName_; }
    const std::string& Reason() const { return reason_; }
    const std::string& Action() const { return action_; }
    int ErrorNumber() const { return errnum_; }

private:
    std::string fileName_;
    std::string action_;
    std::string reason_;
    int errnum_;
};

// One open file descriptor for writing. Every call is checked and throws IoError. The POSIX
// calls are used directly because their exact semantics matter: appending never creates a file,
// creating exclusively never replaces one, and a failed close is an error like a failed write.
class OutputFile {
public:
    // Creates the file, or empties an existing one.
    static OutputFile Create(const std::string& name);
    // Opens an existing file for writing at its end; a missing file is an error, not created.
    static OutputFile OpenForAppend(const std::string& name);
    // Creates a new file; fails if anything of that name exists, a dangling link included.
    static OutputFile CreateExclusive(const std::string& name);
    // Creates a new file named `prefix` plus six random letters and digits, never replacing
    // anything; Name() tells which name it got. For files written under a temporary name.
    static OutputFile CreateUnique(const std::string& prefix);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile(); // closes, unchecked, a file left open by an error

    // Writes all of `bytes`, retrying short writes.
    void Write(std::string_view bytes);
    // Forces the written data to the disk.
    void Sync();
    // Closes the file; any failure, delayed write errors included, throws.
    void Close();

    const std::string& Name() const { return name_; }

private:
    OutputFile(std::string name, int flags, std::string_view action);
    OutputFile(std::string name, int fd); // takes over a descriptor already open

    std::string name_;
    int fd_;
};

} // namespace knight
