// Question bank of the section 2 test (physical layer, theory window TFizi4).
// Texts are exact to the byte, as students see and type them: blanks (leading, trailing, doubled) and
// Latin versus Cyrillic letters are significant. Rows: path 0 in path order, then path 1.

#include "course/tests/bank.h"

namespace course {

// Holds the physical layer questions in a function-local static, so the table exists from the
// first call on and each caller gets the same rows. The next links carry a student through
// TVopros2_1, 2_3, 2_5, 2_7 and 2_10 on path 0, and through 2_2, 2_4, 2_6, 2_8 and 2_9 on path 1.
// The suffix of a page name is therefore not its place in the path: TVopros2_10 is number 5.
// Reordering options means renumbering ticked, which counts from 1. Typed answers list each
// spelling that counts, such as "2,5" beside "2.5".
const std::vector<BankRow>& Section2Bank() {
    // clang-format off
    static const std::vector<BankRow> bank = {
        // Path 0
        {.page = "TVopros2_1", .path = 0, .number = 1, .kind = AnswerKind::Choice,
         .question = "Какие из данных функций реализуются на физическом уровене? ",
         .options = {"Передача физических SDU ", "Мультиплексирование ", "Коммутация сообщений "},
         .ticked = {1, 2},
         .next = "TVopros2_3"},
        {.page = "TVopros2_3", .path = 0, .number = 2, .kind = AnswerKind::Choice,
         .question = "На какие функциональные подуровни делится физический уровень АТМ?",
         .options = {
             "Уровень согласования с физической средой ",
             "Уровень маршрутизации ",
             "Уровень коммутации ",
             "Уровень преобразования (конвергенции) ",
         },
         .ticked = {1, 4},
         .next = "TVopros2_5"},
        {.page = "TVopros2_5", .path = 0, .number = 3, .kind = AnswerKind::Choice,
         .question = "Аппаратура DWDM применяется для: ",
         .options = {
             "Для построения Локальных вычислительных сетей ",
             "Построения магистральных транспортных сетей ",
             "Может применяться и там и там ",
         },
         .ticked = {2},
         .next = "TVopros2_7"},
        {.page = "TVopros2_7", .path = 0, .number = 4, .kind = AnswerKind::Choice,
         .question = "Какова базовая скорость передачи данных SDH в рекомендациях ITU-T? ",
         .options = {"51 ", "622 ", "155 "},
         .ticked = {3},
         .next = "TVopros2_10"},
        {.page = "TVopros2_10", .path = 0, .number = 5, .kind = AnswerKind::Text,
         .question = "Укажите в гигабитах скорость потока STM-16",
         .accepted = {"2,5", "2.5"},
         .next = ""},
        // Path 1
        {.page = "TVopros2_2", .path = 1, .number = 1, .kind = AnswerKind::Choice,
         .question = "Какая технология уплотнения используется в WDM? ",
         .options = {"По длине волны ", "По частоте ", "По времени "},
         .ticked = {1},
         .next = "TVopros2_4"},
        {.page = "TVopros2_4", .path = 1, .number = 2, .kind = AnswerKind::Choice,
         .question = "Какие особенности присущи технологии DWDM? ",
         .options = {
             "Низкая цена по сравнению с оборудованием CWDM ",
             "Использование только одного окна прозрачности 1550 нм ",
             "Использование трёх окон прозрачности ",
             "Малые интервалы по длине волны ",
         },
         .ticked = {2, 4},
         .next = "TVopros2_6"},
        {.page = "TVopros2_6", .path = 1, .number = 3, .kind = AnswerKind::Choice,
         .question = "Назовите основные недостатки PDH ",
         .options = {
             "Дороговизна оборудования",
             "Низкая скорость передачи ",
             "Сложность выделения цифровых потоков  ",
         },
         .ticked = {3},
         .next = "TVopros2_8"},
        {.page = "TVopros2_8", .path = 1, .number = 4, .kind = AnswerKind::Choice,
         .question = "По каким параметрам разделяют технологии WDM? ",
         .options = {"По используемым окнам прозрачности ", "По шагу частотного плана ", "По числу каналов "},
         .ticked = {2, 3},
         .next = "TVopros2_9"},
        {.page = "TVopros2_9", .path = 1, .number = 5, .kind = AnswerKind::Text,
         .question = "Какая топологическая схема применяется в SDH?",
         .accepted = {"Кольцо", "кольцо", "Ring", "ring"},
         .next = ""},
    };
    // clang-format on
    return bank;
}

}  // namespace course
