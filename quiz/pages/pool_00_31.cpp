// Quiz pool, indices 0 to 31: windows TForm2 to TForm33.
// Texts are copied byte for byte from the question tables; doubled blanks and
// hyphenated line breaks are part of the questions.

#include "quiz/pages/pool.h"

namespace quiz {

// Builds the table on the first call and returns the same constant vector each time, so references
// to its rows stay valid while the program runs. A row's position must equal its index, since
// lookups go by position. The kind decides which key is filled: correct is a button number for
// RadioChoice but counts from 0 for GroupChoice, so 1 in row 3 means "Да". CheckChoice rows here
// put every box they show in either ticked or clear. Choice numbers name controls and may have
// gaps: row 14 has no 5, row 25 no 1.
const std::vector<PoolRow>& PoolFirstThird() {
    // One literal per text, so that each reads as the question table gives it.
    // clang-format off
    static const std::vector<PoolRow> rows{
        {
            .index = 0,
            .window = "TForm2",
            .kind = Kind::RadioChoice,
            .question = {{"Что называется интерфейсом?"}},
            .choices =
                {
                    {.number = 1, .caption = "Любые правила взаимодействия."},
                    {.number = 2, .caption = "Правила взаимодействия соседних уровней, находящихся в одной и той же открытой системе."},
                    {.number = 3, .caption = "Правила взаимодействия одноимённых уровней, находящихся в одной и той же открытой", .continuation = "системе."},
                    {.number = 4, .caption = "Правила взаимодействия одноимённых уровней, находящихся в разных открытых системах."},
                },
            .correct = 2,
        },
        {
            .index = 1,
            .window = "TForm3",
            .kind = Kind::RadioChoice,
            .question = {{"Что называется протоколом?"}},
            .choices =
                {
                    {.number = 1, .caption = "Правила взаимодействия соседних уровней, находящихся в одной и той же открытой системе."},
                    {.number = 2, .caption = "Правила взаимодействия одноимённых уровней, находящихся в одной и той же открытой", .continuation = "системе."},
                    {.number = 3, .caption = "Правила взаимодействия одноимённых уровней, находящихся в разных открытых системах."},
                    {.number = 4, .caption = "Любые правила взаимодействия."},
                },
            .correct = 3,
        },
        {
            .index = 2,
            .window = "TForm4",
            .kind = Kind::RadioChoice,
            .question = {{"Что называется стеком коммуникационных протоколов?"}},
            .choices =
                {
                    {.number = 1, .caption = "Совокупность коммуникационных протоколов, обеспечивающих маршрутизацию."},
                    {.number = 2, .caption = "Иерархически организованный набор протоколов, достаточный для организации", .continuation = "взаимодействия узлов в сети."},
                    {.number = 3, .caption = "Любой набор протоколов."},
                    {.number = 4, .caption = "Протоколы, обладающие свойством открытости."},
                },
            .correct = 2,
        },
        {
            .index = 3,
            .window = "TForm5",
            .kind = Kind::GroupChoice,
            .question =
                {
                    {"Верно ли следующее утверждение: один и тот же протокол"},
                    {"может иметь несколько программных реализаций."},
                },
            .items = {"Нет", "Да"},
            .correct = 1,
        },
        {
            .index = 4,
            .window = "TForm6",
            .kind = Kind::GroupChoice,
            .question = {{"Дайте общее название единице данных, которая содержит управляющие данные (заголовок) и возможно - данные пользователя."}},
            .items = {"Пакет.", "Кадр.", "Сервисный блок данных.", "Протокольный блок данных.", "Байт.", "Ячейка."},
            .correct = 3,
        },
        {
            .index = 5,
            .window = "TForm7",
            .kind = Kind::GroupChoice,
            .question =
                {
                    {"Как называется элемент в реальной открытой системе, ко-"},
                    {"торый выполняет обработку информации для приложения?"},
                },
            .items = {"Объект", "Объект представления", "Протокол", "Интерфейс", "Прикладной процесс"},
            .correct = 4,
        },
        {
            .index = 6,
            .window = "TForm8",
            .kind = Kind::CheckChoice,
            .question = {{"Что включается в набор правил, реализуемых интерфейсами и протоколами?"}},
            .choices =
                {
                    {.number = 1, .caption = "Нормирование значений параметров качества обслуживания."},
                    {.number = 2, .caption = "Процедура обмена сообщениями."},
                    {.number = 3, .caption = "Сообщения и их параметры для выполнения функций протоколов или интерфейсов."},
                    {.number = 4, .caption = "Интерфейсы и протоколы должны быть совместимыми."},
                    {.number = 5, .caption = "Функции выполняемые данными протоколами или интерфейсами."},
                    {.number = 6, .caption = "Форматы и коды сообщений."},
                },
            .ticked = {2, 3, 5, 6},
            .clear = {1, 4},
            .frame = Frame::Dialog,
        },
        {
            .index = 7,
            .window = "TForm9",
            .kind = Kind::CheckChoice,
            .question = {{"Укажите два протокола близкие по функциональности."}},
            .choices =
                {
                    {.number = 1, .caption = "RIP."},
                    {.number = 2, .caption = "SNMP."},
                    {.number = 3, .caption = "SIP."},
                    {.number = 4, .caption = "CMIP."},
                    {.number = 5, .caption = "уровень 3 MTP."},
                    {.number = 6, .caption = "Ethernet."},
                },
            .ticked = {2, 4},
            .clear = {1, 3, 5, 6},
        },
        {
            .index = 8,
            .window = "TForm10",
            .kind = Kind::TextEntry,
            .question = {{"Относительно каких двух уровней модели OSI можно сравнивать протоколы стека X.25 и протоколы frame relay? (Ответ вводить цифрами (номера уровней), через запятую, без пробелов)."}},
            .edits = {{.number = 1, .accepted = {"1,2", "2,1"}}},
        },
        {
            .index = 9,
            .window = "TForm11",
            .kind = Kind::TextEntry,
            .question =
                {
                    {"Введите аббревиатуру протокола, который работает на"},
                    {"прикладном уровне, предназначен для управления сетью и"},
                    {"отличается своей простотой. (Ответ вводить заглавными"},
                    {"буквами)."},
                },
            .edits = {{.number = 1, .accepted = {"SNMP"}}},
            .frame = Frame::Dialog,
        },
        {
            .index = 10,
            .window = "TForm12",
            .kind = Kind::CheckChoice,
            .question = {{"Укажите два протокола близкие по функциональности."}},
            .choices =
                {
                    {.number = 1, .caption = "RTP."},
                    {.number = 2, .caption = "DNS."},
                    {.number = 3, .caption = "IP."},
                    {.number = 4, .caption = "OMAP."},
                    {.number = 5, .caption = "CMIP."},
                },
            .ticked = {4, 5},
            .clear = {1, 2, 3},
        },
        {
            .index = 11,
            .window = "TForm13",
            .kind = Kind::CheckChoice,
            .question = {{"Укажите два протокола, обеспечивающих транспортировку любых видов информации."}},
            .choices =
                {
                    {.number = 1, .caption = "SIP."},
                    {.number = 2, .caption = "SNMP."},
                    {.number = 3, .caption = "Ethernet."},
                    {.number = 4, .caption = "CMIP."},
                    {.number = 5, .caption = "IP."},
                    {.number = 6, .caption = "OMAP."},
                },
            .ticked = {3, 5},
            .clear = {1, 2, 4, 6},
        },
        {
            .index = 12,
            .window = "TForm14",
            .kind = Kind::CheckChoice,
            .question = {{"Выберите верные утверждения."}},
            .choices =
                {
                    {.number = 1, .caption = "Протоколы реализуются только терминалами пользователей."},
                    {.number = 2, .caption = "Протоколы реализуются и сетевыми узлами и терминалами пользователей."},
                    {.number = 3, .caption = "Протоколы реализуются только прикладными объектами."},
                    {.number = 4, .caption = "Протоколы реализуются только сетевыми узлами."},
                    {.number = 5, .caption = "На каждом уровне модели OSI может реализовываться свой протокол."},
                },
            .ticked = {2, 5},
            .clear = {1, 3, 4},
        },
        {
            .index = 13,
            .window = "TForm15",
            .kind = Kind::CheckChoice,
            .question = {{"Выберите те протоколы, которые поддерживают режим с установлением соединения."}},
            .choices =
                {
                    {.number = 1, .caption = "SCCP."},
                    {.number = 2, .caption = "X.25."},
                    {.number = 3, .caption = "IP."},
                    {.number = 4, .caption = "Ethernet."},
                    {.number = 5, .caption = "UDP."},
                    {.number = 6, .caption = "ATM."},
                    {.number = 7, .caption = "Среди перечисленных вариантов ответа нет правильного."},
                },
            .ticked = {1, 2, 6},
            .clear = {3, 4, 5, 7},
        },
        {
            .index = 14,
            .window = "TForm16",
            .kind = Kind::CheckChoice,
            .question = {{"Укажите услуги (средства обслуживания) прикладного уровня."}},
            .choices =
                {
                    {.number = 1, .caption = "Маршрутизация."},
                    {.number = 2, .caption = "Коммутация."},
                    {.number = 3, .caption = "Синхронизация взаимодействующих прикладных процессов."},
                    {.number = 4, .caption = "Перенос нормальных данных."},
                    {.number = 6, .caption = "Определение методики распределения затрат."},
                    {.number = 7, .caption = "Выбор режима диалога."},
                    {.number = 8, .caption = "Идентификация заданных партнеров по обмену."},
                },
            .ticked = {3, 6, 7, 8},
            .clear = {1, 2, 4},
        },
        {
            .index = 15,
            .window = "TForm17",
            .kind = Kind::CheckChoice,
            .question = {{"Укажите услуги (средства обслуживания) прикладного уровня."}},
            .choices =
                {
                    {.number = 1, .caption = "Перенос срочных данных."},
                    {.number = 2, .caption = "Использование услуг сеансового уровня."},
                    {.number = 3, .caption = "Идентификация синтаксисов прикладного уровня."},
                    {.number = 4, .caption = "Определение качества услуг."},
                    {.number = 5, .caption = "Управление маркером."},
                    {.number = 6, .caption = "Аутентификация заданных партнеров по обмену."},
                    {.number = 7, .caption = "Маршрутизация."},
                    {.number = 8, .caption = "Соглашение по аспектам защиты."},
                },
            .ticked = {3, 4, 6, 8},
            .clear = {1, 2, 5, 7},
        },
        {
            .index = 16,
            .window = "TForm18",
            .kind = Kind::CheckChoice,
            .question = {{"Какие два протокола, совместно, могут обеспечить контроль качества услуг переноса трафика реального времени на прикладном уровне?"}},
            .choices =
                {
                    {.number = 1, .caption = "UDP."},
                    {.number = 2, .caption = "RTP."},
                    {.number = 3, .caption = "IP."},
                    {.number = 4, .caption = "RTCP."},
                    {.number = 5, .caption = "X.25."},
                    {.number = 6, .caption = "SIP."},
                    {.number = 7, .caption = "RTSP."},
                },
            .ticked = {2, 4},
            .clear = {1, 3, 5, 6, 7},
        },
        {
            .index = 17,
            .window = "TForm19",
            .kind = Kind::CheckChoice,
            .question =
                {
                    {"Какие услуги уровень представления предоставляет"},
                    {"прикладному уровню?"},
                },
            .choices =
                {
                    {.number = 1, .caption = "Синхронизация прикладного соединения."},
                    {.number = 2, .caption = "Выбор синтаксиса переноса."},
                    {.number = 3, .caption = "Доступ к услугам сеанса."},
                    {.number = 4, .caption = "Идентификация синтаксисов прикладного уровня."},
                    {.number = 5, .caption = "Идентификация набора синтаксисов переноса."},
                    {.number = 6, .caption = "Соглашение по аспектам защиты."},
                },
            .ticked = {2, 3, 5},
            .clear = {1, 4, 6},
        },
        {
            .index = 18,
            .window = "TForm20",
            .kind = Kind::CheckChoice,
            .question = {{"Какие функции выполняет уровень представления?"}},
            .choices =
                {
                    {.number = 1, .caption = "Выбор синтаксиса переноса и пересмотр этого выбора."},
                    {.number = 2, .caption = "Коммутация."},
                    {.number = 3, .caption = "Шифрование и дешифрование данных."},
                    {.number = 4, .caption = "Выбор режима диалога."},
                    {.number = 5, .caption = "Преобразование синтаксиса, выбранного прикладными объектами в синтаксис переноса,", .continuation = "включая специальные функции."},
                    {.number = 6, .caption = "Использование услуг сеансового уровня."},
                    {.number = 7, .caption = "Идентификация заданных партнёров по обмену."},
                },
            .ticked = {1, 3, 5, 6},
            .clear = {2, 4, 7},
        },
        {
            .index = 19,
            .window = "TForm21",
            .kind = Kind::CheckChoice,
            .question = {{"Укажите услуги (средства обслуживания) прикладного уровня."}},
            .choices =
                {
                    {.number = 1, .caption = "Идентификация синтаксисов прикладного уровня."},
                    {.number = 2, .caption = "Маршрутизация."},
                    {.number = 3, .caption = "Восстановление формы сигналов."},
                    {.number = 4, .caption = "Перенос нормальных данных."},
                    {.number = 5, .caption = "Аутентификация заданных партнёров по обмену."},
                    {.number = 6, .caption = "Восстановление фронтов сигналов."},
                    {.number = 7, .caption = "Идентификация заданных партнеров по обмену."},
                },
            .ticked = {1, 5, 7},
            .clear = {2, 3, 4, 6},
        },
        {
            .index = 20,
            .window = "TForm22",
            .kind = Kind::RadioChoice,
            .question = {{"Что является главной целью уровня представления?"}},
            .choices =
                {
                    {.number = 1, .caption = "Синхронизация соединения уровня представления."},
                    {.number = 2, .caption = "Представить услуги прикладного уровня сеансовому уровню."},
                    {.number = 3, .caption = "Представление своих услуг какой-либо прикладной программе."},
                    {.number = 4, .caption = "Обеспечение  представления данных, передаваемых между прикладными объектами", .continuation = "разных открытых систем."},
                    {.number = 5, .caption = "Сжатие данных."},
                },
            .correct = 4,
        },
        {
            .index = 21,
            .window = "TForm23",
            .kind = Kind::RadioChoice,
            .question = {{"В чём состоит основная цель прикладного уровня?"}},
            .choices =
                {
                    {.number = 1, .caption = "Определение качества услуг."},
                    {.number = 2, .caption = "Обеспечить услуги (средства обслуживания) для прикладного процесса, который", .continuation = "обращается к среде OSI."},
                    {.number = 3, .caption = "Синхронизация взаимодействующих прикладных процессов."},
                    {.number = 4, .caption = "Обеспечить доступ к услугам сеансового уровня."},
                    {.number = 5, .caption = "Обеспечить взаимодействие с сетевым узлом."},
                },
            .correct = 2,
        },
        {
            .index = 22,
            .window = "TForm24",
            .kind = Kind::TextEntry,
            .question = {{"Введите номер уровня (цифру), который обеспечивает шифрование и дешифрование."}},
            .edits = {{.number = 1, .rect = {24, 120, 105, 21}, .accepted = {"6"}}},
        },
        {
            .index = 23,
            .window = "TForm25",
            .kind = Kind::CheckChoice,
            .question = {{"Выберите те протоколы, которые не относятся к прикладному уровню."}},
            .choices =
                {
                    {.number = 1, .caption = "SMTP."},
                    {.number = 2, .caption = "FTP."},
                    {.number = 3, .caption = "TCP."},
                    {.number = 4, .caption = "SIP."},
                    {.number = 5, .caption = "SNMP."},
                    {.number = 6, .caption = "Ethernet."},
                },
            .ticked = {3, 6},
            .clear = {1, 2, 4, 5},
        },
        {
            .index = 24,
            .window = "TForm26",
            .kind = Kind::CheckChoice,
            .question =
                {
                    {"Выберите услуги, предоставляемые сеансовым уровнем уро-"},
                    {"вню представления."},
                },
            .choices =
                {
                    {.number = 1, .caption = "Синхронизация соединения уровня представления."},
                    {.number = 2, .caption = "Ресинхронизация."},
                    {.number = 3, .caption = "Маршрутизация."},
                    {.number = 4, .caption = "Разрушение соединения сеансового уровня."},
                    {.number = 5, .caption = "Синхронизация сеансового соединения."},
                    {.number = 6, .caption = "Перенос нормальных данных."},
                    {.number = 7, .caption = "Управление маркером."},
                },
            .ticked = {2, 4, 5, 6, 7},
            .clear = {1, 3},
        },
        {
            .index = 25,
            .window = "TForm27",
            .kind = Kind::CheckChoice,
            .question =
                {
                    {"Выберите услуги, предоставляемые сеансовым уровнем уро-"},
                    {"вню представления."},
                },
            .choices =
                {
                    {.number = 2, .caption = "Отчёт об исключениях."},
                    {.number = 3, .caption = "Коммутация."},
                    {.number = 4, .caption = "Управление диалогом."},
                    {.number = 5, .caption = "Поддержка топологии сети."},
                    {.number = 6, .caption = "Шифрование данных."},
                    {.number = 7, .caption = "Установление соединения сеансового уровня."},
                    {.number = 8, .caption = "Перенос срочных данных."},
                },
            .ticked = {2, 4, 7, 8},
            .clear = {3, 5, 6},
        },
        {
            .index = 26,
            .window = "TForm28",
            .kind = Kind::CheckChoice,
            .question =
                {
                    {"Выберите услуги, предоставляемые сеансовым уровнем уро-"},
                    {"вню представления."},
                },
            .choices =
                {
                    {.number = 1, .caption = "Управление диалогом."},
                    {.number = 2, .caption = "Управление маркером."},
                    {.number = 3, .caption = "Обеспечение обмена информацией только между смежными узлами сети."},
                    {.number = 4, .caption = "Проверка доступности физической среды передачи."},
                    {.number = 5, .caption = "Синхронизация сеансового соединения."},
                    {.number = 6, .caption = "Поддержка топологии сети."},
                },
            .ticked = {1, 2, 5},
            .clear = {3, 4, 6},
        },
        {
            .index = 27,
            .window = "TForm29",
            .kind = Kind::TextEntry,
            .question = {{"Как называется блок данных, подлинность которого сохраняется при переносе между объектами уровня с номером (N+1) и содержимое которого не интерпретируется объектами уровня с номером N? (Введите заглавными буквами аббревиатуру этого блока)."}},
            .edits = {{.number = 1, .accepted = {"SDU"}}},
        },
        {
            .index = 28,
            .window = "TForm30",
            .kind = Kind::TextEntry,
            .question = {{"Введите аббревиатуру (заглавными буквами) блока данных уровня N, который является для (N-1) уровня сервисным блоком данных."}},
            .edits = {{.number = 1, .accepted = {"PDU"}}},
        },
        {
            .index = 29,
            .window = "TForm31",
            .kind = Kind::TextEntry,
            .question = {{"Введите номер уровня модели OSI, который выполняет функцию маршрутизации."}},
            .edits = {{.number = 1, .accepted = {"3"}}},
        },
        {
            .index = 30,
            .window = "TForm32",
            .kind = Kind::GroupChoice,
            .question = {{"Как называется PDU протокола TCP?"}},
            .items = {"Сегмент.", "Пакет.", "SDU.", "Сигнальная единица.", "Кадр.", "Дейтаграмма."},
            .correct = 0,
        },
        {
            .index = 31,
            .window = "TForm33",
            .kind = Kind::GroupChoice,
            .question = {{"Как называется PDU протокола UDP?"}},
            .items = {"Кадр.", "Пакет.", "Сегмент.", "Дейтаграмма.", "Сигнальная единица."},
            .correct = 3,
        },
    };
    // clang-format on
    return rows;
}

}  // namespace quiz
