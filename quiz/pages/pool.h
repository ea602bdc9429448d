#pragma once

#include <string>
#include <vector>

namespace quiz {

enum class Kind { RadioChoice, GroupChoice, CheckChoice, TextEntry, PictureChoice };
enum class Frame { Single, Dialog };

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// One label of the question. With a single line the label wraps at word
// boundaries; with several, each line is its own label 24 px below the last.
struct Line {
    std::string text{};
    int pixels = 16;  // font height; 13 for the definition lines of the picture window
    int top = -1;     // -1: placed by the page
};

// A radio button (RadioChoice, PictureChoice) or a check box (CheckChoice).
struct Choice {
    int number = 1;              // RadioButtonN / CheckBoxN
    std::string caption{};       // empty on PictureChoice
    std::string continuation{};  // second line of a long caption, a plain label under it
    std::string picture{};       // PictureChoice: resource of the option picture beside the button
    Rect pictureRect{};          // PictureChoice: place inside the group box
    int top = -1;                // -1: placed by the page (radio/check top inside the group box)
};

struct EditBox {
    int number = 1;  // EditN
    Rect rect{16, 120, 105, 21};
    std::vector<std::string> accepted{};  // any one of them, exactly
};

// A picture of the window besides the background (diagram, table).
struct Picture {
    int number = 2;  // ImageN
    std::string resource{};
    Rect rect{};
};

struct PoolRow {
    int index = 0;         // pool index, window number minus 2
    std::string window{};  // "TForm2" .. "TForm96"
    Kind kind = Kind::RadioChoice;
    std::vector<Line> question{};
    std::vector<Choice> choices{};     // RadioChoice, CheckChoice, PictureChoice, display order
    std::vector<std::string> items{};  // GroupChoice, item 0 first
    int correct = 0;               // RadioChoice/PictureChoice: RadioButton number; GroupChoice: item index
    std::vector<int> ticked{};     // CheckChoice: box numbers that must be ticked
    std::vector<int> clear{};      // CheckChoice: box numbers that must be clear (others: not tested)
    std::vector<EditBox> edits{};  // TextEntry, all must hold
    std::vector<Picture> pictures{};
    Frame frame = Frame::Single;
    Rect groupBox{};  // width 0: placed by the page
};

}  // namespace quiz

namespace quiz {

// One source file each, rows in pool-index order.
const std::vector<PoolRow>& PoolFirstThird();   // 0 to 31
const std::vector<PoolRow>& PoolSecondThird();  // 32 to 63
const std::vector<PoolRow>& PoolLastThird();    // 64 to 94

}  // namespace quiz
