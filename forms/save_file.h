#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace forms {

// The longest file name the file systems in use hold, in bytes (of UTF-8 here).
inline constexpr std::size_t kMaxFileName = 255;

// Replaces the regular file `path` with `bytes`, or leaves everything as it was and throws
// InOutError. The bytes go to a temporary file beside the target, which is synced and closed
// with every step checked and only then renamed over the target, so a full disk or a crash
// never leaves a short file under the real name. A symbolic link or anything else that is not
// a regular file at the target is refused, never followed. Temporary files that an earlier,
// interrupted save of the same name left behind are removed after a successful save.
void SaveFileAtomically(const std::string& path, std::string_view bytes);

// Why a write failed, in words a student or teacher understands (Russian), from errno.
std::string WriteFailureReason(int error);

// The name of the temporary file a save of `path` writes first, with "XXXXXX" where the
// random part goes; always a valid name (at most kMaxFileName bytes) in the folder of `path`.
std::string TemporaryNamePattern(const std::string& path);

}  // namespace forms
