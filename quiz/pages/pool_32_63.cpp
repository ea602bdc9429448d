/*
 * Supplies the middle 32 rows of the quiz as a read-only table, from index 32 with window TForm34
 * to index 63 with window TForm65. A row describes one window: its question lines, the controls
 * that take the answer and the values that count as right. The kind decides which fields a row
 * fills: items and correct for GroupChoice, choices with ticked and clear for CheckChoice, edits
 * for TextEntry, and choices with correct and a fixed groupBox for PictureChoice. QuizPage builds
 * its controls from such a row, while the pool test joins the three tables and expects rows in
 * index order without gaps.
 */
#include "quiz/pages/pool.h"

namespace quiz {

// clang-format off

const std::vector<PoolRow>& PoolSecondThird() {
    // Built once, on the first call, and shared by later calls. Designated initializers must
    // follow the order in which PoolRow declares its fields, and a field left out takes its
    // default. The number in correct is read by kind: for GroupChoice it is a zero-based position
    // in items, so 3 in row 32 means the fourth item, "Сокетами."; for PictureChoice it is a
    // choice's number, so 3 in row 44 means the choice numbered 3. Where several levels may be
    // typed in any order, accepted spells out each order: three levels give the six texts of rows
    // 47 and 57.
    static const std::vector<PoolRow> rows = {
        {
            .index = 32,
            .window = "TForm34",
            .kind = Kind::GroupChoice,
            .question = {
                {.text = "Чем идентифицируется транспортное соединение в"},
                {.text = "протоколе TCP?"},
            },
            .items = {
                "Портами.",
                "Номерами сетей.",
                "Номерами оконечных узлов.",
                "Сокетами.",
                "Адресами транспортных потоков.",
                "Точками транспортного соединения.",
            },
            .correct = 3,
        },
        {
            .index = 33,
            .window = "TForm35",
            .kind = Kind::GroupChoice,
            .question = {
                {.text = "Как называется преобразование одного сервисного блока в"},
                {.text = "множество протокольных блоков данных?"},
            },
            .items = {
                "Демультиплексирование.",
                "Мультиплексирование.",
                "Реассемблирование.",
                "Разбиение.",
                "Сегментация.",
            },
            .correct = 4,
        },
        {
            .index = 34,
            .window = "TForm36",
            .kind = Kind::GroupChoice,
            .question = {
                {.text = "Как называется преобразование множества PDU в один"},
                {.text = "сервисный блок данных?"},
            },
            .items = {
                "Реассемблирование.",
                "Мультиплексирование.",
                "Сегментация.",
                "Ассемблирование.",
                "Дробление.",
            },
            .correct = 0,
        },
        {
            .index = 35,
            .window = "TForm37",
            .kind = Kind::GroupChoice,
            .question = {{.text = "Как называется функция уровня N, которая заключается в поддержке одного соединения уровня N более чем одним соединением уровня (N-1)?"}},
            .items = {
                "Демультиплексирование.",
                "Расщепление.",
                "Дефрагментация.",
                "Сегментация.",
                "Мультиплексирование.",
            },
            .correct = 1,
        },
        {
            .index = 36,
            .window = "TForm38",
            .kind = Kind::TextEntry,
            .question = {
                {.text = "Введите номер уровня, функции которого выполняет"},
                {.text = "протокол TCP."},
            },
            .edits = {
                {.number = 1, .accepted = {"4"}},
            },
        },
        {
            .index = 37,
            .window = "TForm39",
            .kind = Kind::TextEntry,
            .question = {
                {.text = "Введите номер уровня, функции которого выполняет"},
                {.text = "протокол UDP."},
            },
            .edits = {
                {.number = 1, .accepted = {"4"}},
            },
        },
        {
            .index = 38,
            .window = "TForm40",
            .kind = Kind::TextEntry,
            .question = {
                {.text = "Введите заглавными буквами аббревиатуры тех блоков,"},
                {.text = "которые изображены на рисунке."},
            },
            .edits = {
                {.number = 1, .rect = {154, 99, 43, 21}, .accepted = {"PDU"}},
                {.number = 2, .rect = {146, 158, 43, 21}, .accepted = {"SDU"}},
                {.number = 3, .rect = {145, 202, 43, 21}, .accepted = {"PDU"}},
            },
            .pictures = {{.number = 2, .resource = ":/quiz/form40.jpg", .rect = {16, 88, 321, 161}}},
        },
        {
            .index = 39,
            .window = "TForm41",
            .kind = Kind::TextEntry,
            .question = {
                {.text = "Введите (заглавными буквами) название той области,"},
                {.text = "которая обозначена на рисунке знаком \"?\"."},
            },
            .edits = {
                {.number = 1, .accepted = {"ПОРТ"}},
            },
            .pictures = {{.number = 2, .resource = ":/quiz/form41.jpg", .rect = {224, 72, 105, 257}}},
        },
        {
            .index = 40,
            .window = "TForm42",
            .kind = Kind::TextEntry,
            .question = {{.text = "Введите номер уровня, который обеспечивает прозрачный перенос данных между объектами сеанса."}},
            .edits = {
                {.number = 1, .accepted = {"4"}},
            },
        },
        {
            .index = 41,
            .window = "TForm43",
            .kind = Kind::CheckChoice,
            .question = {{.text = "Выберите параметры качества обслуживания транспортного уровня."}},
            .choices = {
                {.number = 1, .caption = "Задержка установления соединения транспортного уровня."},
                {.number = 2, .caption = "Качество программной реализации транспортного протокола."},
                {.number = 3, .caption = "Вероятность неудачного разрушения соединения транспортного уровня."},
                {.number = 4, .caption = "Транзитная задержка."},
                {.number = 5, .caption = "Минимальная продолжительность транспортного соединения."},
                {.number = 6, .caption = "Защита соединения транспортного уровня."},
            },
            .ticked = {1, 3, 4, 6},
            .clear = {2, 5},
        },
        {
            .index = 42,
            .window = "TForm44",
            .kind = Kind::CheckChoice,
            .question = {{.text = "Выберите параметры качества обслуживания транспортного уровня."}},
            .choices = {
                {.number = 1, .caption = "Максимальная продолжительность транспортного соединения."},
                {.number = 2, .caption = "Вероятность неудачи установления соединения транспортного уровня."},
                {.number = 3, .caption = "Коэффициент отказов."},
                {.number = 4, .caption = "Остаточный коэффициент ошибки."},
                {.number = 5, .caption = "Вероятность неудачи передачи данных."},
                {.number = 6, .caption = "Приоритет соединения транспортного уровня."},
            },
            .ticked = {2, 4, 5, 6},
            .clear = {1, 3},
        },
        {
            .index = 43,
            .window = "TForm45",
            .kind = Kind::CheckChoice,
            .question = {{.text = "Выберите параметры качества обслуживания транспортного уровня."}},
            .choices = {
                {.number = 1, .caption = "Минимальное значение пропускной способности."},
                {.number = 2, .caption = "Минимальное значение остаточного коэффициента ошибки."},
                {.number = 3, .caption = "Максимальное значение пропускной способности."},
                {.number = 4, .caption = "Максимальное значение остаточного коэффициента ошибки."},
                {.number = 5, .caption = "Среди перечисленных вариантов ответа нет правильного."},
            },
            .ticked = {1, 3},
            .clear = {2, 4, 5},
        },
        {
            .index = 44,
            .window = "TForm46",
            .kind = Kind::PictureChoice,
            .question = {
                {.text = "Как определяется остаточный коэффициент ошибки, если:", .top = 16},
                {.text = "Т - общее количество переданных транспортных SDU;", .pixels = 13, .top = 40},
                {.text = "Тош. - количество транспортных SDU с ошибками;", .pixels = 13, .top = 56},
                {.text = "Тп. - количество потерянных транспортных SDU;", .pixels = 13, .top = 72},
                {.text = "Тд. - количество дублированных транспортных SDU;", .pixels = 13, .top = 88},
                {.text = "Тнр. - количество нераспознанных транспортных SDU.", .pixels = 13, .top = 104},
            },
            .choices = {
                {.number = 1, .picture = ":/quiz/form46_1.jpg", .pictureRect = {32, 24, 145, 33}, .top = 32},
                {.number = 2, .picture = ":/quiz/form46_2.jpg", .pictureRect = {32, 72, 105, 41}, .top = 80},
                {.number = 3, .picture = ":/quiz/form46_3.jpg", .pictureRect = {32, 128, 97, 33}, .top = 136},
                {.number = 4, .picture = ":/quiz/form46_4.jpg", .pictureRect = {32, 168, 145, 39}, .top = 176},
            },
            .correct = 3,
            .groupBox = {16, 128, 505, 209},
        },
        {
            .index = 45,
            .window = "TForm47",
            .kind = Kind::TextEntry,
            .question = {{.text = "Введите номер уровня модели OSI, функции которого выполняет протокол IP."}},
            .edits = {
                {.number = 1, .accepted = {"3"}},
            },
        },
        {
            .index = 46,
            .window = "TForm48",
            .kind = Kind::TextEntry,
            .question = {{.text = "К какому уровню модели OSI относится протокол SNMP? (Введите номер уровня)."}},
            .edits = {
                {.number = 1, .accepted = {"7"}},
            },
        },
        {
            .index = 47,
            .window = "TForm49",
            .kind = Kind::TextEntry,
            .question = {{.text = "Функции каких уровней модели OSI выполняет протокол SIP? (Введите номера уровней через запятую, без пробелов)."}},
            .edits = {
                {.number = 1,
                 .accepted = {"7,6,5", "5,6,7", "7,5,6", "5,7,6", "6,7,5", "6,5,7"}},
            },
        },
        {
            .index = 48,
            .window = "TForm50",
            .kind = Kind::TextEntry,
            .question = {{.text = "Введите номер уровня модели OSI, функции которого выполняет протокол RIP."}},
            .edits = {
                {.number = 1, .accepted = {"3"}},
            },
        },
        {
            .index = 49,
            .window = "TForm51",
            .kind = Kind::TextEntry,
            .question = {{.text = "Введите номер уровня модели OSI, функции которого выполняет протокол ARP."}},
            .edits = {
                {.number = 1, .rect = {24, 120, 105, 21}, .accepted = {"3"}},
            },
        },
        {
            .index = 50,
            .window = "TForm52",
            .kind = Kind::CheckChoice,
            .question = {
                {.text = "Выберите услуги, предоставляемые транспортным уровнем"},
                {.text = "сеансовому уровню."},
            },
            .choices = {
                {.number = 1, .caption = "Идентификация синтаксисов транспортного уровня."},
                {.number = 2, .caption = "Установление транспортного соединения."},
                {.number = 3, .caption = "Разрушение сеансового соединения."},
                {.number = 4, .caption = "Перенос нормальных данных."},
                {.number = 5, .caption = "Установление сеансового соединения."},
                {.number = 6, .caption = "Разрушение транспортного соединения."},
            },
            .ticked = {2, 4, 6},
            .clear = {1, 3, 5},
        },
        {
            .index = 51,
            .window = "TForm53",
            .kind = Kind::CheckChoice,
            .question = {{.text = "Укажите функции, выполняемые транспортным уровнем."}},
            .choices = {
                {.number = 1, .caption = "Преобразование (отображение) транспортного адреса в сетевой адрес."},
                {.number = 2, .caption = "Синхронизация сеансового соединения."},
                {.number = 3, .caption = "Мультиплексирование."},
                {.number = 4, .caption = "Установление и разрушение транспортных соединений."},
                {.number = 5, .caption = "Предоставление услуг сетевому уровню."},
                {.number = 6, .caption = "Сегментация."},
            },
            .ticked = {1, 3, 4, 6},
            .clear = {2, 5},
        },
        {
            .index = 52,
            .window = "TForm54",
            .kind = Kind::CheckChoice,
            .question = {{.text = "Укажите функции, выполняемые транспортным уровнем."}},
            .choices = {
                {.number = 1, .caption = "Маршрутизация."},
                {.number = 2, .caption = "Взаимодействие с приложением."},
                {.number = 3, .caption = "Упорядочивание."},
                {.number = 4, .caption = "Установка оптимального размера транспортного PDU."},
                {.number = 5, .caption = "Управление потоком данных."},
            },
            .ticked = {3, 4, 5},
            .clear = {1, 2},
        },
        {
            .index = 53,
            .window = "TForm55",
            .kind = Kind::CheckChoice,
            .question = {{.text = "Укажите функции, выполняемые транспортным уровнем."}},
            .choices = {
                {.number = 1, .caption = "Исправление ошибок."},
                {.number = 2, .caption = "Коммутация."},
                {.number = 3, .caption = "Перенос срочных данных."},
                {.number = 4, .caption = "Обнаружение ошибок."},
                {.number = 5, .caption = "Приостановка и продолжение транспортного соединения."},
            },
            .ticked = {1, 3, 4, 5},
            .clear = {2},
        },
        {
            .index = 54,
            .window = "TForm56",
            .kind = Kind::TextEntry,
            .question = {{.text = "Введите номер уровня модели OSI, функции которого выполняет протокол LAP-B."}},
            .edits = {
                {.number = 1, .accepted = {"2"}},
            },
        },
        {
            .index = 55,
            .window = "TForm57",
            .kind = Kind::TextEntry,
            .question = {{.text = "Введите номер уровня модели OSI, функции которого выполняет протокол LAP-F."}},
            .edits = {
                {.number = 1, .accepted = {"2"}},
            },
        },
        {
            .index = 56,
            .window = "TForm58",
            .kind = Kind::TextEntry,
            .question = {{.text = "К какому уровню модели OSI относится протокол CMIP? (Введите номер уровня)."}},
            .edits = {
                {.number = 1, .accepted = {"7"}},
            },
        },
        {
            .index = 57,
            .window = "TForm59",
            .kind = Kind::TextEntry,
            .question = {{.text = "Введите номера уровней модели OSI (цифрами, через запятую, без пробелов), функции которых поддерживает технология X.25."}},
            .edits = {
                {.number = 1,
                 .accepted = {"1,2,3", "3,2,1", "1,3,2", "2,3,1", "2,1,3", "3,1,2"}},
            },
        },
        {
            .index = 58,
            .window = "TForm60",
            .kind = Kind::TextEntry,
            .question = {{.text = "Введите номер уровня модели OSI, функции которого поддерживает технология X.25, но не поддерживает технология frame relay."}},
            .edits = {
                {.number = 1, .accepted = {"3"}},
            },
        },
        {
            .index = 59,
            .window = "TForm61",
            .kind = Kind::CheckChoice,
            .question = {
                {.text = "Выберите услуги, предоставляемые транспортному уровню"},
                {.text = "сетевым уровнем."},
            },
            .choices = {
                {.number = 1, .caption = "Сетевые адреса. "},
                {.number = 2, .caption = "Транспортные адреса."},
                {.number = 3, .caption = "Доступ к услугам физического уровня."},
                {.number = 4, .caption = "Перенос сетевых SDU."},
                {.number = 5, .caption = "Сетевые соединения."},
            },
            .ticked = {1, 4, 5},
            .clear = {2, 3},
        },
        {
            .index = 60,
            .window = "TForm62",
            .kind = Kind::CheckChoice,
            .question = {
                {.text = "Выберите услуги, предоставляемые транспортному уровню"},
                {.text = "сетевым уровнем."},
            },
            .choices = {
                {.number = 1, .caption = "Сброс транспортного соединения."},
                {.number = 2, .caption = "Сброс сетевого соединения."},
                {.number = 3, .caption = "Уведомление об ошибках."},
                {.number = 4, .caption = "Параметры качества сетевого обслуживания."},
                {.number = 5, .caption = "Ресинхронизация транспортного соединения."},
                {.number = 6, .caption = "Перенос срочных сетевых SDU."},
            },
            .ticked = {2, 3, 4, 6},
            .clear = {1, 5},
        },
        {
            .index = 61,
            .window = "TForm63",
            .kind = Kind::CheckChoice,
            .question = {
                {.text = "Выберите услуги, предоставляемые транспортному уровню"},
                {.text = "сетевым уровнем."},
            },
            .choices = {
                {.number = 1, .caption = "Разъединение сетевого соединения."},
                {.number = 2, .caption = "Управление маркером."},
                {.number = 3, .caption = "Квитанция подтверждения."},
                {.number = 4, .caption = "Идентификация синтаксисов передачи."},
                {.number = 5, .caption = "Перенос срочных сетевых SDU."},
            },
            .ticked = {1, 3, 5},
            .clear = {2, 4},
        },
        {
            .index = 62,
            .window = "TForm64",
            .kind = Kind::CheckChoice,
            .question = {
                {.text = "Выберите услуги, предоставляемые транспортному уровню"},
                {.text = "сетевым уровнем."},
            },
            .choices = {
                {.number = 1, .caption = "Аутентификация пользователей."},
                {.number = 2, .caption = "Побитная передача данных в физическую линию."},
                {.number = 3, .caption = "Передача сетевых SDU определённого максимального размера."},
                {.number = 4, .caption = "Уведомление об ошибках."},
                {.number = 5, .caption = "Параметры качества сетевого обслуживания."},
            },
            .ticked = {3, 4, 5},
            .clear = {1, 2},
        },
        {
            .index = 63,
            .window = "TForm65",
            .kind = Kind::TextEntry,
            .question = {
                {.text = "Введите аббревиатуру протокола (заглавными буквами),"},
                {.text = "который обеспечивает шифрование на уровне"},
                {.text = "представления."},
            },
            .edits = {
                {.number = 1, .accepted = {"SSL"}},
            },
        },
    };
    // Returned by reference, so no row is copied here, and the reference stays good until static
    // objects are destroyed at exit. A position in this table is the row's index less 32: row 32
    // is at 0, row 44 at 12 and row 63 at 31. Code that wants to look a row up by its index alone
    // has to join the tables first, as WholePool does in the test. Adding or dropping a row here
    // shifts the positions after it and changes the counts by kind that the test expects.
    return rows;
}

// clang-format on

}  // namespace quiz
