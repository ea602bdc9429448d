#pragma once

#include <optional>
#include <string>

#include "forms/application.h"
#include "forms/settings.h"
#include "records/class_folder.h"

namespace quiz {

// The quiz to the desktop: ru.kvelt.quiz, with its icon.
forms::Identity QuizIdentity();

// The quiz works in the folder of its program, where its slide show lies: "Теория" finds it
// there by its bare name (or hands a copy of it, SlideShowToOpen), wherever the quiz was started from.
void EnterProgramFolder();

// False, after a box that names the line, when the config file holds a line the quiz does not
// know: the quiz must not start, or the grades of a whole class would go nowhere unnoticed.
bool SettingsUnderstood(forms::Application& app, const forms::ResultsFolder& setting);

// With the administrator's results folder, the account's own folder in it (made on first
// use), where the journal of grades goes; none without a setting. As the course does, a
// folder that could not take the journal, or that another account holds, and an unreadable
// config file are reported in a box that names them before any question, and false is
// returned: the quiz must not start, or a student would answer all 30 questions unrecorded.
bool OpenResultsFolder(forms::Application& app, const forms::ResultsFolder& setting,
                       std::optional<records::AccountFolder>& account);

}  // namespace quiz
