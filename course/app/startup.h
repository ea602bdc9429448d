#pragma once

#include "forms/application.h"
#include "forms/settings.h"

namespace course {

// The course to the desktop: ru.kvelt.course, with its icon.
forms::Identity CourseIdentity();

// Makes the results folder (the administrator's, or else the current one) the current folder,
// where the results file is written. A folder that could not take the file is reported in a
// box that names it, and false is returned: the course must not start, or a student would take
// it all and be unable to save it. So does a config file with a line the course does not know.
bool EnterResultsFolder(forms::Application& app, const forms::ResultsFolder& setting);

}  // namespace course
