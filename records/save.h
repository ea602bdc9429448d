#pragma once

#include <csignal>
#include <string>
#include <string_view>

namespace records {

// Replaces the regular file `path` with `bytes`, or leaves everything as it was and throws
// InOutError. The bytes go to a temporary file beside the target, which is synced and closed
// with every step checked and only then renamed over the target, so a full disk or a crash
// never leaves a short file under the real name. A symbolic link or anything else that is not
// a regular file at the target is refused, never followed. Temporary files that an earlier,
// interrupted save of the same name left behind are removed after a successful save.
void SaveFileAtomically(const std::string& path, std::string_view bytes);

// While a file is written, a size limit must make write() fail (EFBIG) rather than end the
// program with SIGXFSZ: the student is told and nothing else is lost.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal();
    ~IgnoreFileSizeSignal();
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

private:
    struct sigaction old_ {};
};

// Why a write failed, in words a student or teacher understands (Russian), from errno.
std::string WriteFailureReason(int error);

// The name of the temporary file a save of `path` writes first, with "XXXXXX" where the
// random part goes; always a valid name (at most kMaxFileName bytes, records/names.h) in the folder of
// `path`.
std::string TemporaryNamePattern(const std::string& path);

}  // namespace records
