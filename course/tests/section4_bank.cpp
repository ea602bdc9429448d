// Question bank of the section 4 test (network layer, theory window TSetev).
// Texts are exact to the byte, as students see and type them: blanks (leading, trailing, doubled) and
// Latin versus Cyrillic letters are significant. Rows: path 0 in path order, then path 1.

#include "course/tests/bank.h"

namespace course {

// Lists the network layer questions for two five-step paths in a table that is built once and
// lives until the program ends. The next links, not the page names, give the sequence: path 0 goes
// from TVopros4_1 to 4_6, 4_3, 4_10 and 4_8, and path 1 from 4_2 to 4_5, 4_7, 4_4 and 4_9. Moving
// a question thus means changing next, number and the position of the row together. Right options
// are counted from 1, so {2, 5} on TVopros4_4 picks the router and the gateway. Numeric answers
// such as "128" list a second form with one trailing blank.
const std::vector<BankRow>& Section4Bank() {
    // clang-format off
    static const std::vector<BankRow> bank = {
        // Path 0
        {.page = "TVopros4_1", .path = 0, .number = 1, .kind = AnswerKind::Choice,
         .question = "Какой из данных протоколов наиболее широко используется в данный момент?",
         .options = {"IPv4", "IPv5", "IPv6"},
         .ticked = {1},
         .next = "TVopros4_6"},
        {.page = "TVopros4_6", .path = 0, .number = 2, .kind = AnswerKind::Text,
         .question = "Как называется блок передаваемых данных на 3 уровне модели OSI?",
         .accepted = {"пакет", "Пакет", "datagram", "датаграмма", "дейтаграмма"},
         .next = "TVopros4_3"},
        {.page = "TVopros4_3", .path = 0, .number = 3, .kind = AnswerKind::Choice,
         .question = "Для чего служит поле TTL?",
         .options = {
             "Для составления маршрутных таблиц",
             "Для определения задержки передачи пакета",
             "Для устранения \"заблудившихся\" пакетов",
         },
         .ticked = {3},
         .next = "TVopros4_10"},
        {.page = "TVopros4_10", .path = 0, .number = 4, .kind = AnswerKind::Text,
         .question = "Какова длина IP адреса в 6 версии? (Бит)",
         .accepted = {"128", "128 "},
         .next = "TVopros4_8"},
        {.page = "TVopros4_8", .path = 0, .number = 5, .kind = AnswerKind::Text,
         .question = "Какова длина заголовка пакета  IPv6? (в байтах)",
         .accepted = {"40", "40 "},
         .next = ""},
        // Path 1
        {.page = "TVopros4_2", .path = 1, .number = 1, .kind = AnswerKind::Choice,
         .question = "Назовите основную причину перехода с IPv4 на IPv6",
         .options = {
             "Слишком большой размер заголовка в IPv4",
             "Недостаточное адресное пространство в IPv4",
             "Введение в IPv6 поля TTL",
         },
         .ticked = {2},
         .next = "TVopros4_5"},
        {.page = "TVopros4_5", .path = 1, .number = 2, .kind = AnswerKind::Choice,
         .question = "Какие из представленных задач решают протоколы 3-го уровня?",
         .options = {
             "Маршрутизация и ретрансляция ",
             "Установление сетевых соединений ",
             "Синхронизация ",
             "Фрагментация ",
         },
         .ticked = {1, 2, 4},
         .next = "TVopros4_7"},
        {.page = "TVopros4_7", .path = 1, .number = 3, .kind = AnswerKind::Text,
         .question = "Какова длина заголовка пакета  IPv4? (в байтах)",
         .accepted = {"20", "20 "},
         .next = "TVopros4_4"},
        {.page = "TVopros4_4", .path = 1, .number = 4, .kind = AnswerKind::Choice,
         .question = "Какие из данных устройств могут работать на сетевом уровне?",
         .options = {"Мост", "Маршрутизатор", "Концентратор", "Мультиплексор", "Шлюз"},
         .ticked = {2, 5},
         .next = "TVopros4_9"},
        {.page = "TVopros4_9", .path = 1, .number = 5, .kind = AnswerKind::Choice,
         .question = "Какая из этих записей адреса IPv4 является не верной? ",
         .options = {"192.168.0.1  ", "172.24.1.25 ", "279.168.1.12 ", "224.120.1.15 "},
         .ticked = {3},
         .next = ""},
    };
    // clang-format on
    return bank;
}

}  // namespace course
