#pragma once

#include <string>

// What the course takes as a surname and a group, the one rule for the registration that
// takes them and the reader that judges a file by them. UTF-8 texts.
namespace records {

// Neither empty nor exactly one blank.
bool RegistrationAccepted(const std::string& surname, const std::string& group);

// Why no results file can be named after this student, as a sentence for the student; empty
// when one can: no / \ : * ? " < > | or control characters, at most kMaxFileName bytes.
std::string ResultsNameFault(const std::string& surname, const std::string& group);

// "Surname-Group.txt".
std::string ResultsFileNameOf(const std::string& surname, const std::string& group);

// The longest file name the file systems in use take, in bytes.
inline constexpr std::size_t kMaxFileName = 255;

// Why the course could not have registered this surname and group (the name boxes take only
// Windows-1251 characters, then the two rules above), as a short reason; empty when it could.
std::string NameRefusal(const std::string& surname, const std::string& group);

}  // namespace records
