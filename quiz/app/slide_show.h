#pragma once

#include <functional>
#include <string>

namespace quiz {

// The folder of the student's copy of the slide show: $XDG_CACHE_HOME/kvelt, else
// $HOME/.cache/kvelt; empty when neither names an absolute folder.
std::string SlideShowCacheFolder(const std::function<const char*(const char*)>& getenv);

// What "Теория" hands the desktop: `file` itself when its folder can be written, since the viewer
// keeps a lock file beside what it opens and freezes without one; else a copy in `cacheFolder`,
// written anew (through the checked save) whenever it differs from `file`. Should no copy be
// possible, `file` itself, which the viewer still shows.
std::string SlideShowToOpen(const std::string& file, const std::string& cacheFolder);

}  // namespace quiz
