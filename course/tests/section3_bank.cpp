// Question bank of the section 3 test (data link layer, theory window TKanal).
// Texts are exact to the byte, as students see and type them: blanks (leading, trailing, doubled) and
// Latin versus Cyrillic letters are significant. Rows: path 0 in path order, then path 1.

#include "course/tests/bank.h"

namespace course {

// Provides the data link layer questions as one shared constant table, created when first asked
// for. Path 0 links TVopros3_1, 3_3, 3_5, 3_7 and 3_9, while path 1 links 3_2, 3_4, 3_6, 3_8 and
// 3_10, and number restarts at 1 on each path. A choice row names its right options by 1-based
// position: {1, 3, 4, 5, 6} on TVopros3_4 leaves out only the second, GFC. A text row carries its
// variants as separate entries, so "5 " stands beside "5" to admit one trailing blank, and
// "mac,llc" does not bring in "MAC,LLC".
const std::vector<BankRow>& Section3Bank() {
    // clang-format off
    static const std::vector<BankRow> bank = {
        // Path 0
        {.page = "TVopros3_1", .path = 0, .number = 1, .kind = AnswerKind::Choice,
         .question = "Все ли функции канального уровня согласно ВОС реализуются в АТМ? ",
         .options = {"Да ", "Нет ", "Только в некоторый интерфейсах "},
         .ticked = {2},
         .next = "TVopros3_3"},
        {.page = "TVopros3_3", .path = 0, .number = 2, .kind = AnswerKind::Choice,
         .question = "Выберите основные понятия, использующиеся в АТМ. ",
         .options = {"Виртуальный путь ", "Виртуальный транк ", "Виртуальный поток ", "Виртуальный канал "},
         .ticked = {1, 4},
         .next = "TVopros3_5"},
        {.page = "TVopros3_5", .path = 0, .number = 3, .kind = AnswerKind::Choice,
         .question = "Какое из данных полей не содержит метка MPLS? ",
         .options = {"CoS ", "HEC ", "TTL ", "S "},
         .ticked = {2},
         .next = "TVopros3_7"},
        {.page = "TVopros3_7", .path = 0, .number = 4, .kind = AnswerKind::Text,
         .question = "Как называется режим передачи данных, использующийся для широковещательной передачи?",
         .accepted = {"Broadcast", "broadcast", "broadcasting"},
         .next = "TVopros3_9"},
        {.page = "TVopros3_9", .path = 0, .number = 5, .kind = AnswerKind::Text,
         .question = "Какова длина заголовка ячейки АТМ? (Байт)",
         .accepted = {"5", "5 "},
         .next = ""},
        // Path 1
        {.page = "TVopros3_2", .path = 1, .number = 1, .kind = AnswerKind::Choice,
         .question = "На каких технологиях базируется АТМ? ",
         .options = {"IP и Ethernet ", "X.25  и RTP ", "Frame relay и ISDN "},
         .ticked = {3},
         .next = "TVopros3_4"},
        {.page = "TVopros3_4", .path = 1, .number = 2, .kind = AnswerKind::Choice,
         .question = "Какие поля содержит заголовок АТМ в интерфейсе сеть-сеть? ",
         .options = {"VPI ", "GFC ", "VCI ", "PTI ", "CLP ", "HEC "},
         .ticked = {1, 3, 4, 5, 6},
         .next = "TVopros3_6"},
        {.page = "TVopros3_6", .path = 1, .number = 3, .kind = AnswerKind::Text,
         .question = "Назовите 2 подуровня канального уровня технологии Ethernet.",
         .accepted = {"MAC, LLC", "MAC LLC", "mac llc", "mac,llc"},
         .next = "TVopros3_8"},
        {.page = "TVopros3_8", .path = 1, .number = 4, .kind = AnswerKind::Text,
         .question = "Какова длина метки MPLS? (бит)",
         .accepted = {"32", "32 "},
         .next = "TVopros3_10"},
        {.page = "TVopros3_10", .path = 1, .number = 5, .kind = AnswerKind::Choice,
         .question = "Как осуществляется контроль перегрузок в технологии АТМ? ",
         .options = {
             "Используется специальное поле в заголовке и соответствующие механизмы его обработки  ",
             "Сбрасываются все поступающие ячейки ",
             "Наступает пауза в передаче ",
             "Вероятность перегрузок в сети АТМ крайне мала, такие механизмы не предусмотрены ",
         },
         .ticked = {1},
         .next = ""},
    };
    // clang-format on
    return bank;
}

}  // namespace course
