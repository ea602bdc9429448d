// Question bank of the section 1 test (protocol stacks, theory window TObsh).
// Texts are exact to the byte, as students see and type them: blanks (leading, trailing, doubled) and
// Latin versus Cyrillic letters are significant. Rows: path 0 in path order, then path 1.

#include "course/tests/bank.h"

namespace course {

// Supplies the ten questions of one section test as two linked paths of five rows, built on the
// first call and returned by reference afterwards. QuestionPage keeps a reference to its row, not
// a copy, so the rows must stay in place once handed out. Within a path, next names the following
// page: TVopros1_1 leads to 1_3, 1_4, 1_6 and 1_8, so a renamed page must be changed in its
// predecessor too. Numbers in ticked count options from 1, so {3, 5, 7} means the third, fifth and
// seventh. The ordering row accepts "3,1,2" because its options number FTP 3, TCP 1 and IP 2.
const std::vector<BankRow>& Section1Bank() {
    // clang-format off
    static const std::vector<BankRow> bank = {
        // Path 0
        {.page = "TVopros1_1", .path = 0, .number = 1, .kind = AnswerKind::Choice,
         .question = "Как реализуются функции протоколов на нижних уровнях модели OSI?",
         .options = {
             " Только программно",
             " Скорее программно, чем аппаратно ",
             " Преимущественно аппаратно ",
         },
         .ticked = {3},
         .next = "TVopros1_3"},
        {.page = "TVopros1_3", .path = 0, .number = 2, .kind = AnswerKind::Choice,
         .question = "Что такое стек протоколов?",
         .options = {
             "Протоколы работающие на одном уровне модели OSI выполняющие схожие функции",
             "Иерархически организованная совокупность протоколов",
             "Набор протоколов разработанный одной организацией",
         },
         .ticked = {2},
         .next = "TVopros1_4"},
        {.page = "TVopros1_4", .path = 0, .number = 3, .kind = AnswerKind::Choice,
         .question = "Анализируется ли пользовательская информация на уровне ядра сети?",
         .options = {"Да", "Нет", "В некоторых технологиях"},
         .ticked = {2},
         .next = "TVopros1_6"},
        {.page = "TVopros1_6", .path = 0, .number = 4, .kind = AnswerKind::Choice,
         .question = "Какие уровни модели OSI включает в себя ядро модели OSI?",
         .options = {
             "Транспортный",
             "Сеансовый",
             "Физический",
             "Представительный",
             "Канальный",
             "Прикладной",
             "Сетевой",
         },
         .ticked = {3, 5, 7},
         .next = "TVopros1_8"},
        {.page = "TVopros1_8", .path = 0, .number = 5, .kind = AnswerKind::Text,
         .question = "Как называется стек протоколов, наиболее часто использующийся в сети Internet?",
         .accepted = {"TCP/IP", "TCP IP", "IP"},
         .next = ""},
        // Path 1
        {.page = "TVopros1_2", .path = 1, .number = 1, .kind = AnswerKind::Choice,
         .question = "Что называется протоколом?",
         .options = {
             "Правила взаимодействия соседних уровней",
             "Правила взаимодействия одноимённных уровней в одной открытой системе",
             "Правила взаимодействия одноимённных уровней в разных открытых системах",
             "Любые правила взаимодействия",
         },
         .ticked = {3},
         .next = "TVopros1_5"},
        {.page = "TVopros1_5", .path = 1, .number = 2, .kind = AnswerKind::Choice,
         .question = "Верно ли утверждение: в одной сети могут использоваться разные протоколы\r\n поверх базовых протоколов данного стека?",
         .options = {"Да", "Нет"},
         .ticked = {1},
         .next = "TVopros1_7"},
        {.page = "TVopros1_7", .path = 1, .number = 3, .kind = AnswerKind::Choice,
         .question = "Соответствует ли стек протоколов TCP/IP модели OSI?",
         .options = {"Полностью соответствует", "Условно соответствует", "Не соответствует"},
         .ticked = {2},
         .next = "TVopros1_9"},
        {.page = "TVopros1_9", .path = 1, .number = 4, .kind = AnswerKind::Ordering,
         .question = "Расположите в правильном порядке (сверху вниз) данные протоколы,\r\n для получения стека TCP/IP(Цифры вводить через запятую)",
         .options = {"1)TCP", "2)IP", "3)FTP"},
         .accepted = {"3,1,2", "FTP,TCP,IP"},
         .next = "TVopros1_10"},
        {.page = "TVopros1_10", .path = 1, .number = 5, .kind = AnswerKind::Choice,
         .question = "На сколько уровней принято разделять стек протоколов TCP/IP?",
         .options = {"2 уровня", "3 уровня", "4 уровня", "Стек TCP/IP не разделяют по уровням"},
         .ticked = {3},
         .next = ""},
    };
    // clang-format on
    return bank;
}

}  // namespace course
