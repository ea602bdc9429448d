#pragma once

#include <string>

#include "forms/application.h"
#include "forms/settings.h"

namespace quiz {

// The quiz to the desktop: ru.kvelt.quiz, with its icon.
forms::Identity QuizIdentity();

// The quiz works in the folder of its program, where its slide show lies: "Теория" finds it
// there by its bare name (or hands a copy of it, SlideShowToOpen), wherever the quiz was started from.
void EnterProgramFolder();

// False, after a box that names the line, when the config file holds a line the quiz does not
// know: the quiz must not start, or the grades of a whole class would go nowhere unnoticed.
bool SettingsUnderstood(forms::Application& app, const forms::ResultsFolder& setting);

// The folder for the journal of grades, or empty for none. An unreadable config file is
// reported, and the quiz goes on without a journal: the grade stays on the screen.
std::string JournalFolder(forms::Application& app, const forms::ResultsFolder& setting);

}  // namespace quiz
