// Question bank of the final test: the fifteen pages in the order they are shown.
// Texts are exact to the byte, as students see and type them: blanks (leading, trailing, doubled) and
// Latin versus Cyrillic letters are significant ("АТМ" on pages 7 and 8 is Cyrillic).

#include "course/tests/bank.h"

namespace course {

// The list is built on the first call and shared by reference afterwards. Row order, number and
// next must agree: the next of rows 1 to 14 is the page of the row below. The first row must stay
// TVopros1_11, which MainMenu::Button5Click opens. Options in ticked are counted from 1, so {1, 2,
// 4} leaves out the third of four. Choice rows fill options and ticked, Text rows accepted, where
// each entry is one complete spelling, such as "PVC, SVC" and "PVC,SVC". Initializers must keep
// the field order of BankRow. A page added here also changes the order and the total of fifteen
// that the tests expect.
const std::vector<BankRow>& FinalBank() {
    // clang-format off
    static const std::vector<BankRow> bank = {
        {.page = "TVopros1_11", .path = 0, .number = 1, .kind = AnswerKind::Choice,
         .question = "На каких уровнях модели OSI выполняются функции взаимодействия с приложениями?",
         .options = {"На верхних уровнях", "На уровне L2 ", "На уровне L3 "},
         .ticked = {1},
         .next = "TVopros1_12"},
        {.page = "TVopros1_12", .path = 0, .number = 2, .kind = AnswerKind::Text,
         .question = "Назовите протокол сетевого уровня стека протоколов OSI",
         .accepted = {"ES-IS", "IS-IS"},
         .next = "TVopros1_13"},
        {.page = "TVopros1_13", .path = 0, .number = 3, .kind = AnswerKind::Choice,
         .question = "Выберите недостатки стека протоколов OSI ",
         .options = {
             "Протоколы основывались на концепциях, не отвечающих требованиям современных сетей",
             "Неполные и противоречивые спецификации ",
             "Недостаточная функциональность протоколов канального уровня",
             "Протоколы ISO/OSI уступают другим протоколам по функциональности ",
         },
         .ticked = {1, 2, 4},
         .next = "TVopros1_14"},
        {.page = "TVopros1_14", .path = 0, .number = 4, .kind = AnswerKind::Choice,
         .question = "Каким уровням модели OSI соответствует уровень сетевых интерфейсов\r\n стека протоколов TCP/IP. ",
         .options = {"Канальный и сетевой ", "Физический и канальный ", "Физический, канальный и сетевой "},
         .ticked = {2},
         .next = "TVopros1_15"},
        {.page = "TVopros1_15", .path = 0, .number = 5, .kind = AnswerKind::Choice,
         .question = "Какой из данных протоколов относится к сетевому уровню стека TCP/ IP ",
         .options = {"ES-IS  ", "ICMP ", "FTP "},
         .ticked = {2},
         .next = "TVopros3_13"},
        {.page = "TVopros3_13", .path = 0, .number = 6, .kind = AnswerKind::Text,
         .question = "Введите пропущенное поле в заголовке ATM  ",
         .accepted = {"PTI", "PTI "},
         .next = "TVopros2_12",
         .picture = true},
        {.page = "TVopros2_12", .path = 0, .number = 7, .kind = AnswerKind::Text,
         .question = "Введите аббривиатуру интерфейса пользователь-сеть в сети АТМ  ",
         .accepted = {"UNI", "UNI "},
         .next = "TVopros2_13"},
        {.page = "TVopros2_13", .path = 0, .number = 8, .kind = AnswerKind::Choice,
         .question = "Какие плюсы даёт фиксированная длина ячейки в технологии АТМ? ",
         .options = {
             "Уменьшение доли служебной информации при передаче ",
             "Увеличение возможной скорости передачи ",
             "Возможность обеспечивать QoS ",
             "Возможность более точного управления пропускной способностью ",
         },
         .ticked = {3, 4},
         .next = "TVopros2_14"},
        {.page = "TVopros2_14", .path = 0, .number = 9, .kind = AnswerKind::Choice,
         .question = "Какое значение разноса каналов используется в системе HDWDM? ",
         .options = {"более 200 ГГц ", "более 20 нм ", "менее 50 ГГц "},
         .ticked = {3},
         .next = "TVopros2_15"},
        {.page = "TVopros2_15", .path = 0, .number = 10, .kind = AnswerKind::Choice,
         .question = "Какая технология уплотнения используется в TDM? ",
         .options = {"По длине волны  ", "По частоте  ", "По времени "},
         .ticked = {3},
         .next = "TVopros2_16"},
        {.page = "TVopros2_16", .path = 0, .number = 11, .kind = AnswerKind::Choice,
         .question = "В каких устройствах реализуются функции физического уровня? ",
         .options = {
             "Шлюз ",
             "Мультиплексор ",
             "Коммутатор ",
             "Функции физического уровня реализуются во всех устройствах, подключенных к сети ",
         },
         .ticked = {4},
         .next = "TVopros3_11"},
        {.page = "TVopros3_11", .path = 0, .number = 12, .kind = AnswerKind::Choice,
         .question = "Как реализуются механизмы управления качеством на уровне L2? ",
         .options = {
             "Определяются в течение установления соединения ",
             "Их значения заранее известны  ",
             "Существуют оба этих типа параметров качества ",
         },
         .ticked = {3},
         .next = "TVopros3_12"},
        {.page = "TVopros3_12", .path = 0, .number = 13, .kind = AnswerKind::Text,
         .question = "Укажите аббревиатуры основных типов виртуального соединения\r\n в технологии ATM. (Через запятую)  ",
         .accepted = {"PVC, SVC", "PVC,SVC"},
         .next = "TVopros1_16"},
        {.page = "TVopros1_16", .path = 0, .number = 14, .kind = AnswerKind::Text,
         .question = "Введите название 3-го уровня стека протоколов TCP/ IP",
         .accepted = {"Межсетевого взаимодействия", "межсетевого взаимодействия", "Internet Protocol", "IP"},
         .next = "TVopros3_14"},
        {.page = "TVopros3_14", .path = 0, .number = 15, .kind = AnswerKind::Text,
         .question = "Введите пропущенное поле в заголовке ATM  ",
         .accepted = {"CLP", "CLP "},
         .next = "",
         .picture = true},
    };
    // clang-format on
    return bank;
}

}  // namespace course
