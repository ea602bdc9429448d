#pragma once

namespace forms {
class Application;
}

namespace quiz {

class TForm1;

// Creates the quiz's 98 windows hidden, in their fixed order: TForm1, the
// question windows TForm2..TForm96, the result TForm97, the registration TForm98.
TForm1& CreateWindows(forms::Application& app);

}  // namespace quiz
