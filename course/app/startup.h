#pragma once

#include <optional>

#include "forms/application.h"
#include "forms/settings.h"
#include "records/class_folder.h"

namespace course {

// The course to the desktop: ru.kvelt.course, with its icon.
forms::Identity CourseIdentity();

// Makes the folder where the results file is written the current one: with the
// administrator's results folder, the account's own folder in it (made on first use, its files
// 0640), given in `account` for the journal; else the folder the course was started from. A
// folder that could not take the file, or that another account holds, is reported in a box
// that names it, and false is returned: the course must not start, or a student would take it
// all and be unable to save it. So does a config file with a line the course does not know.
bool EnterResultsFolder(forms::Application& app, const forms::ResultsFolder& setting,
                        std::optional<records::AccountFolder>* account = nullptr);

}  // namespace course
