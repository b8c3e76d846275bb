#pragma once
// Error boxes: "<title>: Erreur N° <code>" with the owner's text and icon, and the
// system-error box for unexpected failures caught by start-up and the main window.
#include "core/platform/files.h"
#include "core/services/messages.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace qv {

// Our own numbers for unexpected run-time failures.
enum SystemErrorNumber : int {
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrTypeMismatch = 13,
    kErrInternal = 51,
    kErrBadFileName = 52,
    kErrFileNotFound = 53,
    kErrIo = 57,
    kErrDiskFull = 61,
    kErrPermission = 70,
    kErrPathAccess = 75,
    kErrPathNotFound = 76,
    kErrCannotCreateControl = 429,
};

class SystemError : public std::runtime_error {
public:
    SystemError(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// The French description of one of our system error numbers.
std::string systemErrorDescription(int number);
// Throws a SystemError with its standard description.
[[noreturn]] void raiseSystemError(int number);

// Title of a numbered error box: the application title, ": Erreur N° " and the code.
std::string errorTitle(int code);
// Shows a numbered error box with the OK button only.
void showErrorBox(int code, const std::string& text, MsgIcon icon);
// Shows the system-error box: "Quorvante Erreur système N° <number>", critical icon.
void showSystemError(int number, const std::string& description);
// The system error number that stands for the errno of a failed file access: a full
// disk or a file-size limit, a refused permission (a link not followed too), a device error, a missing folder,
// a name too long, a value refused, or another access error.
int writeErrorNumber(int errnoValue);
// What the box of a failed save says last: the file was left as it was.
inline constexpr const char* kChangeNotKept = "La modification n'a pas été conservée.";
// Shows the system-error box of a file access that failed with errnoValue:
// description, line break, file name, the cause when there is more to say, and
// `consequence` (when given) on a line of its own. A save refused for want of its
// lock (kSaveRefusedForLock) has said why already: nothing more is shown.
void showFileFailure(int errnoValue, const std::string& fullName, const std::string& consequence = {});
// The same for a save, from the cause the file layer recorded (files::lastWriteError),
// saying that the change was not kept.
void showSaveFailure(const std::string& fullName);
// Tells the player what a save of the file did, and whether it counts as made: a
// failed one shows its system-error box (false); one whose new content is in place
// but whose folder could not be flushed to the disk warns that a crash of the system
// may yet bring back the old file (true); a complete one says nothing (true).
bool reportSave(const files::SaveResult& result, const std::string& fullName);

// Runs one command of the windows (a toolbar button, a menu entry). A failed
// allocation inside it shows the out-of-memory error instead of leaving the window's
// handler as an exception; each command takes its change back on the way out, so the
// failed command has changed nothing.
void runCommand(const std::function<void()>& command);

// Shows the system-error box of a file that could not be read: its cause, the file's
// name, then `consequence` on a line of its own.
void showReadFailure(const std::string& fullName, files::ReadFault fault, const std::string& consequence);
// Why a file could not be read, for a reader with an error box of its own: the
// description ("Permission refusée") and, on a line of its own, what explains it
// when there is more to say (a link to a missing file, a folder).
std::string readFailureCause(const std::string& fullName, files::ReadFault fault);

}  // namespace qv
