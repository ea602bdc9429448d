/*
 * Judges a surname and group and builds the results file name from them. ResultsNameFault and
 * NameRefusal both test the name from ResultsFileNameOf for the same characters and length, so
 * they agree on it; NameRefusal first adds the checks for blank fields and Windows-1251. An empty
 * string means no objection.
 */
#include "records/names.h"

#include <algorithm>
#include <string_view>

#include "records/cp1251.h"

namespace records {
namespace {

// Without the cast, a signed char would make the bytes of Cyrillic letters negative, and so
// refused as below 0x20.
bool Refused(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

}  // namespace

bool RegistrationAccepted(const std::string& surname, const std::string& group) {
    auto blank = [](const std::string& s) { return s.empty() || s == " "; };
    return !blank(surname) && !blank(group);
}

std::string ResultsFileNameOf(const std::string& surname, const std::string& group) {
    return surname + "-" + group + ".txt";
}

std::string ResultsNameFault(const std::string& surname, const std::string& group) {
    const std::string name = ResultsFileNameOf(surname, group);
    // What a file name cannot hold here or on Windows; '/' and '\' also keep it in its folder.
    if (std::any_of(name.begin(), name.end(), Refused))
        return "Фамилия и группа не могут содержать символы / \\ : * ? \" < > | и управляющие символы "
               "(табуляцию, перевод строки): из них составляется имя файла результатов.";
    // Bytes, not letters: "-" and ".txt" take 5, which leaves 250, or 125 Cyrillic letters, for
    // both fields.
    if (name.size() > kMaxFileName)
        return "Фамилия и группа вместе слишком длинные: из них составляется имя файла результатов, а оно "
               "не может быть длиннее " +
               std::to_string(kMaxFileName) + " байт (русская буква занимает 2 байта). Сократите их.";
    return {};
}

std::string NameRefusal(const std::string& surname, const std::string& group) {
    // The "-" stands in for an acceptable other field, so each call judges one field and the
    // reason can name it.
    if (!RegistrationAccepted(surname, "-")) return "фамилия пуста";
    if (!RegistrationAccepted("-", group)) return "группа пуста";
    if (!ToCp1251(surname) || !ToCp1251(group)) return "в имени есть символ не из кодировки Windows-1251";
    const std::string name = ResultsFileNameOf(surname, group);
    if (std::any_of(name.begin(), name.end(), Refused))
        return "в фамилии или группе есть символ / \\ : * ? \" < > | или управляющий";
    if (name.size() > kMaxFileName)
        return "фамилия и группа вместе длиннее " + std::to_string(kMaxFileName) + " байт";
    return {};
}

}  // namespace records
