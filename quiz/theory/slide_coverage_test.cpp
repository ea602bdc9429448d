// Coverage of the quiz pool by the theory slide show: every question window names the slides
// and the phrases on them that state the facts its accepted answer rests on. The slides are read
// from Trenvik.fodp in the source folder (KVELT_THEORY_DIR) and reduced to the plain text a
// viewer sees, one text per slide, keyed by the slide's name (its title).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/pages/pool.h"
#include "quiz/theory/slide_text.h"

#ifndef KVELT_THEORY_DIR
#error "KVELT_THEORY_DIR must name the folder of Trenvik.fodp"
#endif

namespace quiz {
namespace {

// One claim that EachPhraseStandsOnItsSlide checks by itself: the phrase must occur, as one
// unbroken run of text, in the slide of that title. The order of facts within a row does not
// matter to the tests.
struct Fact {
    // Looked up by content, not by pointer, so it has to equal the slide's name exactly, including
    // case, punctuation and the letter ё.
    const char* slide;   // slide title
    // Must contain at least one ordinary space, since a bare keyword is rejected. It follows the
    // text as the reader flattens it, with single spaces where the slide has line breaks, list
    // items or table cells.
    const char* phrase;  // the fact as the slide's plain text states it
};

// Ties one question window to its facts. The tests require that the windows here and the windows
// of the pool are the same set, with one row for each, so adding or removing a question means
// changing this table too.
struct Coverage {
    // Compared with the window field of the pool rows; a misspelt name fails twice, once as a pool
    // window without a row and once as a row outside the pool.
    const char* window;  // "TForm2" .. "TForm96"
    // Must not be empty. The length varies from one fact, as for TForm2, to five, as for TForm43,
    // and the facts of one row may stand on different slides.
    std::vector<Fact> facts;
};

// The slide titles, once each.
constexpr const char* kInterface = "Интерфейс и протокол";
constexpr const char* kRules = "Из чего состоят правила протокола и интерфейса";
constexpr const char* kImpl = "Протокол и его реализации";
constexpr const char* kOpen = "Открытая система и прикладной процесс";
constexpr const char* kStack = "Стек коммуникационных протоколов";
constexpr const char* kModes = "С установлением соединения и без";
constexpr const char* kPdu = "Протокольный блок данных и PCI";
// TForm40 also quotes text from this slide's figure. Shapes are read in document order, so
// changing the order of the figure's shapes can break that phrase even if the picture looks the
// same.
constexpr const char* kSdu = "Сервисный блок данных и переход между уровнями";
constexpr const char* kSegment = "Сегментация и реассемблирование";
constexpr const char* kSplit = "Мультиплексирование и расщепление";
constexpr const char* kApp = "Прикладной уровень (7): назначение";
// TForm16, TForm17 and TForm21 take facts from both this slide and the next one, kAppDuring. When
// a service moves from one slide to the other, the constant in its fact has to change as well,
// because a phrase is searched only on the slide it names.
constexpr const char* kAppBefore = "Прикладной уровень: услуги до обмена";
constexpr const char* kAppDuring = "Прикладной уровень: услуги во время обмена";
constexpr const char* kAppProto = "Протоколы прикладного уровня";
constexpr const char* kFtpHttp = "FTP и HTTP: уровни 7, 6";
constexpr const char* kManage = "Управление сетью: SNMP, CMIP, OMAP";
constexpr const char* kRtp = "Трафик реального времени: RTP и RTCP";
constexpr const char* kSip = "Установление сеанса: SIP";
// The closing sentence here serves two rows: TForm67 quotes its beginning, up to "5, 6 и 7", and
// TForm49 quotes it further, through the mention of SIP. Rewording the end breaks only TForm49;
// rewording the start breaks both.
constexpr const char* kRtpLevels = "Уровни RTP, RTCP, SIP";
constexpr const char* kPres = "Уровень представления (6): назначение";
constexpr const char* kPresServices = "Уровень представления: услуги прикладному уровню";
constexpr const char* kPresFunctions = "Уровень представления: функции";
constexpr const char* kSsl = "Шифрование: SSL и TLS";
// TForm28 quotes "управление маркером; управление диалогом" as one phrase, so the two services
// must stay side by side in this order. TForm26 and TForm27 quote them separately and would
// survive a reordering.
constexpr const char* kSessionServices = "Сеансовый уровень: услуги уровню представления";
constexpr const char* kTransport = "Транспортный уровень (4): назначение";
constexpr const char* kTransportServices = "Транспортный уровень: услуги сеансовому уровню";
constexpr const char* kTransportConn = "Транспортный уровень: соединения и адреса";
constexpr const char* kTransportDelivery = "Транспортный уровень: надёжная доставка";
// TForm32 and TForm33 share the phrase "Название PDU сегмент дейтаграмма", which has no
// punctuation because it runs over neighbouring pieces of text joined by spaces. Swapping the two
// names or putting something between them on the slide breaks both rows.
constexpr const char* kTcpUdp = "TCP и UDP";
constexpr const char* kPorts = "Порты и сокеты";
constexpr const char* kSockets = "Пример: сокеты TCP-соединения";
// The search is case-sensitive: TForm43 finds "задержка установления" in lower case on this slide,
// and the explanation that starts with a capital "Задержка установления" on the next one,
// kQosMeaning.
constexpr const char* kTransportQos = "Качество обслуживания транспортного уровня";
constexpr const char* kQosMeaning = "Что означают параметры качества";
// The formula of TForm46 is matched in its flattened form, "R = Тп + Тош + Тд Т": the last Т
// simply follows after a space, with no division sign. Redrawing the formula with its parts in
// another order needs a new phrase in that row.
constexpr const char* kResidual = "Остаточный коэффициент ошибки";
constexpr const char* kNetwork = "Сетевой уровень (3): назначение";
constexpr const char* kAddresses = "Адреса: IP, MAC и ARP";
constexpr const char* kNetFunctions = "Сетевой уровень: функции";
// Short phrases can sit inside longer ones: "перенос сетевых SDU" for TForm61 is also the start of
// the phrase with the maximum size that TForm64 needs. The short one passing therefore does not
// show that the longer statement is still on the slide.
constexpr const char* kNetServices = "Сетевой уровень: услуги транспортному уровню";
constexpr const char* kNetQos = "Качество сетевого обслуживания";
constexpr const char* kNetProto = "Протоколы сетевого уровня";
// TForm50 and TForm51 each have a fact of their own and share the concluding sentence that places
// RIP and ARP on level 3, so an edit of that sentence has to be carried into both rows.
constexpr const char* kArpRip = "ARP и RIP: почему уровень 3";
// TForm69 quotes both the worked line for network N1 and the general rule drawn from it. Changing
// the example's ports or hop count on the slide breaks the first phrase and leaves the second.
constexpr const char* kRouting = "Пример: таблица маршрутизации М2";
constexpr const char* kLink = "Уровень звена данных (2): назначение";
constexpr const char* kLinkServices = "Звено данных: услуги сетевому уровню";
constexpr const char* kLinkFunctions = "Звено данных: функции";
constexpr const char* kEthernet = "Пример: кадр Ethernet";
// TForm56 and TForm89 both rest on the LAP-B definition, but only TForm56 includes the closing
// "(уровень 2)". TForm57 and TForm90 use the same LAP-F phrase, so a change there has to be made
// in two rows.
constexpr const char* kHdlc = "HDLC, LAP-B и LAP-F";
constexpr const char* kX25 = "X.25 и frame relay";
constexpr const char* kPhys = "Физический уровень (1): назначение";
constexpr const char* kPhysFunctions = "Физический уровень: функции";
constexpr const char* kPhysServices = "Физический уровень: услуги уровню звена данных";
// The first phrase of TForm96 runs from the introductory words through the attribute's name to its
// first value, "тип передачи: асинхронный", so another attribute placed first on the slide would
// break it.
constexpr const char* kPhysClasses = "Классы физического обслуживания";
// TForm47 and TForm81 match "IP, ICMP, ARP, RIP 3", the protocols followed directly by their level
// number. Adding a protocol after RIP, or text before the number, breaks both rows.
constexpr const char* kSummary = "Протоколы и уровни модели OSI: сводка";

// clang-format off
const Coverage kCoverage[] = {
    {"TForm2",  {{kInterface, "Интерфейс — правила взаимодействия соседних уровней, находящихся в одной и той же открытой системе"}}},
    {"TForm3",  {{kInterface, "Протокол — правила взаимодействия одноимённых уровней, находящихся в разных открытых системах"}}},
    {"TForm4",  {{kStack, "Стек коммуникационных протоколов — иерархически организованный набор протоколов, достаточный для организации взаимодействия узлов в сети"}}},
    {"TForm5",  {{kImpl, "один и тот же протокол может иметь несколько программных реализаций"}}},
    {"TForm6",  {{kPdu, "PDU (Protocol Data Unit, протокольный блок данных) — единица данных, которая содержит управляющие данные (заголовок) и, возможно, данные пользователя"}}},
    {"TForm7",  {{kOpen, "Прикладной процесс — элемент реальной открытой системы, который выполняет обработку информации для приложения"}}},
    {"TForm8",  {{kRules, "Набор правил, реализуемых интерфейсами и протоколами, включает: функции, выполняемые данными протоколами или интерфейсами"},
                 {kRules, "сообщения и их параметры для выполнения функций протоколов или интерфейсов"},
                 {kRules, "форматы и коды сообщений"},
                 {kRules, "процедуру обмена сообщениями"}}},
    {"TForm9",  {{kManage, "Близки по функциональности: SNMP и CMIP"}}},
    {"TForm10", {{kX25, "протоколы стека X.25 и протоколы frame relay сравнивают относительно уровней 1 и 2"}}},
    {"TForm11", {{kManage, "SNMP (Simple Network Management Protocol) — протокол уровня 7, предназначен для управления сетью и отличается своей простотой"}}},
    {"TForm12", {{kManage, "Близки по функциональности: SNMP и CMIP, а также CMIP и OMAP"}}},
    {"TForm13", {{kAddresses, "IP и Ethernet — протоколы, обеспечивающие транспортировку любых видов информации"}}},
    {"TForm14", {{kImpl, "Протоколы реализуются и сетевыми узлами, и терминалами пользователей"},
                 {kImpl, "На каждом уровне модели OSI может реализовываться свой протокол"}}},
    {"TForm15", {{kModes, "С установлением соединения: X.25, ATM (асинхронный режим передачи), SCCP"}}},
    {"TForm16", {{kAppBefore, "идентификация заданных партнёров по обмену"},
                 {kAppBefore, "определение методики распределения затрат"},
                 {kAppDuring, "синхронизация взаимодействующих прикладных процессов"},
                 {kAppDuring, "выбор режима диалога"}}},
    {"TForm17", {{kAppDuring, "идентификация синтаксисов прикладного уровня"},
                 {kAppBefore, "определение качества услуг"},
                 {kAppBefore, "аутентификация заданных партнёров по обмену"},
                 {kAppBefore, "соглашение по аспектам защиты"}}},
    {"TForm18", {{kRtp, "RTP и RTCP совместно обеспечивают контроль качества услуг переноса трафика реального времени на прикладном уровне"}}},
    {"TForm19", {{kPresServices, "выбор синтаксиса переноса"},
                 {kPresServices, "доступ к услугам сеанса"},
                 {kPresServices, "идентификация набора синтаксисов переноса"}}},
    {"TForm20", {{kPresFunctions, "выбор синтаксиса переноса и пересмотр этого выбора"},
                 {kPresFunctions, "шифрование и дешифрование данных — функция уровня 6"},
                 {kPresFunctions, "преобразование синтаксиса, выбранного прикладными объектами, в синтаксис переноса, включая специальные функции"},
                 {kPresFunctions, "использование услуг сеансового уровня"}}},
    {"TForm21", {{kAppDuring, "идентификация синтаксисов прикладного уровня"},
                 {kAppBefore, "аутентификация заданных партнёров по обмену"},
                 {kAppBefore, "идентификация заданных партнёров по обмену"}}},
    {"TForm22", {{kPres, "Главная цель — обеспечение представления данных, передаваемых между прикладными объектами разных открытых систем"}}},
    {"TForm23", {{kApp, "Основная цель прикладного уровня — обеспечить услуги (средства обслуживания) для прикладного процесса, который обращается к среде OSI"}}},
    {"TForm24", {{kPresFunctions, "шифрование и дешифрование данных — функция уровня 6"}}},
    {"TForm25", {{kTcpUdp, "TCP и UDP выполняют функции уровня 4"},
                 {kEthernet, "Ethernet — технология локальных сетей; выполняет функции уровней 1 и 2"}}},
    {"TForm26", {{kSessionServices, "синхронизация сеансового соединения; ресинхронизация — возврат к точке синхронизации"},
                 {kSessionServices, "установление и разрушение соединения сеансового уровня"},
                 {kSessionServices, "перенос нормальных данных"},
                 {kSessionServices, "управление маркером"}}},
    {"TForm27", {{kSessionServices, "отчёт об исключениях"},
                 {kSessionServices, "управление диалогом"},
                 {kSessionServices, "установление и разрушение соединения сеансового уровня"},
                 {kSessionServices, "перенос срочных данных"}}},
    {"TForm28", {{kSessionServices, "управление маркером; управление диалогом"},
                 {kSessionServices, "синхронизация сеансового соединения"}}},
    {"TForm29", {{kSdu, "SDU (Service Data Unit, сервисный блок данных, или блок данных услуги) — блок данных, подлинность которого сохраняется при переносе между объектами уровня (N+1) и содержимое которого не интерпретируется объектами уровня N"}}},
    {"TForm30", {{kSdu, "PDU уровня N является для уровня (N-1) сервисным блоком данных"}}},
    {"TForm31", {{kNetwork, "Маршрутизацию выполняет уровень 3"}}},
    {"TForm32", {{kTcpUdp, "Название PDU сегмент дейтаграмма"}}},
    {"TForm33", {{kTcpUdp, "Название PDU сегмент дейтаграмма"}}},
    {"TForm34", {{kSockets, "Транспортное соединение в протоколе TCP идентифицируется сокетами обоих его концов"}}},
    {"TForm35", {{kSegment, "Сегментация — преобразование одного сервисного блока данных (SDU) во множество протокольных блоков данных (PDU)"}}},
    {"TForm36", {{kSegment, "Реассемблирование — обратное преобразование: множества PDU в один SDU"}}},
    {"TForm37", {{kSplit, "Расщепление — функция уровня N, которая заключается в поддержке одного соединения уровня N более чем одним соединением уровня (N-1)"}}},
    {"TForm38", {{kTcpUdp, "TCP и UDP выполняют функции уровня 4"}}},
    {"TForm39", {{kTcpUdp, "TCP и UDP выполняют функции уровня 4"}}},
    {"TForm40", {{kSdu, "PDU уровня N является для уровня (N-1) сервисным блоком данных"},
                 {kSdu, "(N-1)-PDU = заголовок уровня (N-1) + (N-1)-SDU"},
                 // The figure's lower block reads as the question's picture: header, then the name PDU.
                 {kSdu, "(N-1)-SDU заголовок (N-1) (N-1)-PDU весь блок — (N-1)-PDU"}}},
    {"TForm41", {{kPorts, "Порт — область (точка) обмена между прикладным процессом и транспортным уровнем"}}},
    {"TForm42", {{kTransport, "Обеспечивает прозрачный перенос данных между объектами сеанса"}}},
    {"TForm43", {{kTransportQos, "задержка установления соединения транспортного уровня"},
                 {kQosMeaning, "Задержка установления — время от запроса соединения до его подтверждения"},
                 {kTransportQos, "вероятность неудачного разрушения соединения транспортного уровня"},
                 {kTransportQos, "транзитная задержка"},
                 {kTransportQos, "защита соединения транспортного уровня"}}},
    {"TForm44", {{kTransportQos, "вероятность неудачи установления соединения транспортного уровня"},
                 {kTransportQos, "остаточный коэффициент ошибки"},
                 {kTransportQos, "вероятность неудачи передачи данных"},
                 {kTransportQos, "приоритет соединения транспортного уровня"},
                 {kQosMeaning, "приоритет — чьё соединение обслуживают первым, когда ресурсов не хватает"}}},
    {"TForm45", {{kTransportQos, "пропускная способность: задаются её максимальное и минимальное значения"}}},
    {"TForm46", {{kResidual, "Доля транспортных SDU, переданных с ошибками, потерянных или дублированных, от общего числа переданных SDU"},
                 {kResidual, "R = Тп + Тош + Тд Т"}}},
    {"TForm47", {{kSummary, "IP, ICMP, ARP, RIP 3"}}},
    {"TForm48", {{kManage, "SNMP (Simple Network Management Protocol) — протокол уровня 7"}}},
    {"TForm49", {{kSip, "SIP (Session Initiation Protocol) — протокол установления сеансов IP-телефонии и видеосвязи; выполняет функции уровней 5, 6, 7"},
                 {kRtpLevels, "RTP реализует функции уровней 5, 6 и 7, как и SIP (сеанс, кодек)"}}},
    {"TForm50", {{kArpRip, "RIP — обмен таблицами маршрутизации для выбора пути пакета: функция сетевого уровня"},
                 {kArpRip, "Поэтому RIP и ARP, как IP и ICMP, относятся к уровню 3"}}},
    {"TForm51", {{kArpRip, "ARP отображает сетевой адрес в адрес звена данных (IP → MAC), тоже функция сетевого уровня"},
                 {kArpRip, "Поэтому RIP и ARP, как IP и ICMP, относятся к уровню 3"}}},
    {"TForm52", {{kTransportServices, "установление транспортного соединения — стороны согласуют начальные номера и параметры"},
                 {kTransportServices, "перенос нормальных данных"},
                 {kTransportServices, "разрушение транспортного соединения"}}},
    {"TForm53", {{kTransportConn, "преобразование (отображение) транспортного адреса в сетевой адрес"},
                 {kTransportConn, "мультиплексирование и расщепление транспортных соединений: много соединений в одном сетевом или одно — через несколько"},
                 {kTransportConn, "установление и разрушение транспортных соединений"},
                 {kTransportConn, "сегментация и реассемблирование"}}},
    {"TForm54", {{kTransportDelivery, "упорядочивание — блоки выдаются получателю в том порядке, в котором отправлены"},
                 {kTransportConn, "установка оптимального размера транспортного PDU: наибольший, что проходит без деления (MSS в TCP)"},
                 {kTransportDelivery, "управление потоком данных — отправитель не переполняет приёмник: приёмник объявляет окно"}}},
    {"TForm55", {{kTransportDelivery, "обнаружение ошибок и исправление ошибок"},
                 {kTransportDelivery, "перенос срочных данных вне очереди (флаг URG в TCP)"},
                 {kTransportDelivery, "приостановка и продолжение транспортного соединения: обмен стоит, соединение сохраняется"}}},
    {"TForm56", {{kHdlc, "LAP-B (Link Access Procedure, Balanced) — протокол уровня звена данных в технологии X.25 (уровень 2)"}}},
    {"TForm57", {{kHdlc, "LAP-F (Link Access Procedure for Frame mode) — протокол уровня звена данных в технологии frame relay"}}},
    {"TForm58", {{kManage, "CMIP (Common Management Information Protocol)\u00a0— протокол управления сетью уровня 7 из стека OSI"}}},
    {"TForm59", {{kX25, "Технология X.25 поддерживает функции уровней 1, 2 и 3"}}},
    {"TForm60", {{kX25, "Уровень 3 поддерживается технологией X.25, но не поддерживается frame relay"}}},
    {"TForm61", {{kNetServices, "сетевые адреса"},
                 {kNetServices, "перенос сетевых SDU"},
                 {kNetServices, "сетевые соединения: установление и разъединение сетевого соединения"}}},
    {"TForm62", {{kNetServices, "сброс сетевого соединения"},
                 {kNetServices, "уведомление об ошибках"},
                 {kNetServices, "параметры качества сетевого обслуживания"},
                 {kNetServices, "перенос срочных сетевых SDU"}}},
    {"TForm63", {{kNetServices, "установление и разъединение сетевого соединения"},
                 {kNetServices, "квитанция подтверждения"},
                 {kNetServices, "перенос срочных сетевых SDU"}}},
    {"TForm64", {{kNetServices, "перенос сетевых SDU определённого максимального размера"},
                 {kNetServices, "уведомление об ошибках"},
                 {kNetServices, "параметры качества сетевого обслуживания"}}},
    {"TForm65", {{kSsl, "SSL (Secure Sockets Layer; преемник — TLS) — протокол, обеспечивающий шифрование на уровне представления"}}},
    {"TForm66", {{kEthernet, "Ethernet — технология локальных сетей; выполняет функции уровней 1 и 2"}}},
    {"TForm67", {{kRtpLevels, "RTP нумерует пакеты и ставит метки времени: синхронизация потока, как на уровне 5"},
                 {kRtpLevels, "В пакете RTP указан кодек (представление данных, уровень 6), а служит RTP приложению (уровень 7)"},
                 {kRtpLevels, "RTP реализует функции уровней 5, 6 и 7"}}},
    {"TForm68", {{kRtpLevels, "RTCP лишь доставляет отчёты о качестве: RTCP относится к уровню 7"}}},
    {"TForm69", {{kRouting, "N1 — за соседом М1: его порт M1(2), выход М2 — M2(1), 1 хоп"},
                 {kRouting, "Так строится строка любой сети за соседним маршрутизатором: порт соседа, свой выходной порт, 1 хоп"}}},
    {"TForm70", {{kNetFunctions, "маршрутизация и ретрансляция"},
                 {kNetFunctions, "сетевые соединения; мультиплексирование сетевых соединений"}}},
    {"TForm71", {{kNetFunctions, "сегментация и блокирование — деление блока под размер кадра (как фрагментация IP)"},
                 {kNetFunctions, "обнаружение ошибок; исправление ошибок"}}},
    {"TForm72", {{kNetFunctions, "упорядочивание; управление потоком данных"},
                 {kNetFunctions, "перенос срочных данных"}}},
    {"TForm73", {{kAppProto, "DNS (Domain Name System) — служба доменных имён, уровень 7"}}},
    {"TForm74", {{kFtpHttp, "задают представление данных — работа уровня 6: тип передачи FTP (текст или двоичный)"},
                 {kFtpHttp, "Поэтому FTP и HTTP поддерживают функции уровней 7 и 6"}}},
    {"TForm75", {{kFtpHttp, "в HTTP тип содержимого и сжатие"},
                 {kFtpHttp, "Поэтому FTP и HTTP поддерживают функции уровней 7 и 6"}}},
    {"TForm76", {{kNetProto, "SCCP — сетевой уровень ОКС-7"}}},
    {"TForm77", {{kNetQos, "о максимальной приемлемой стоимости, защите сетевого соединения и приоритете сетевого соединения не договариваются"}}},
    {"TForm78", {{kNetQos, "пользователи NS договариваются о транзитной задержке и пропускной способности"}}},
    {"TForm79", {{kLinkServices, "адреса звена данных: MAC-адрес в Ethernet, DLCI в frame relay"},
                 {kLinkServices, "сброс соединения звена данных — возврат в начальное состояние"},
                 {kLinkServices, "уведомление об ошибке"}}},
    {"TForm80", {{kLinkServices, "соединение уровня звена данных"},
                 {kLinkServices, "сброс соединения звена данных — возврат в начальное состояние"},
                 {kLinkServices, "обмен SDU звена данных"}}},
    {"TForm81", {{kSummary, "IP, ICMP, ARP, RIP 3"}}},
    {"TForm82", {{kNetwork, "Маршрутизацию выполняет уровень 3; для адресации на нём в сетях TCP/IP используются IP-адреса"}}},
    {"TForm83", {{kLink, "для адресации на уровне 2 используются MAC-адреса"}}},
    {"TForm84", {{kLinkFunctions, "установление и разъединение соединения звена данных; передача данных"},
                 {kLinkFunctions, "расщепление звена данных"}}},
    {"TForm85", {{kLinkFunctions, "управление порядком следования SDU звена данных"},
                 {kLinkFunctions, "синхронизация — разграничение кадров"},
                 {kLinkFunctions, "обнаружение ошибок"}}},
    {"TForm86", {{kLinkFunctions, "исправление ошибок"},
                 {kLinkFunctions, "управление потоком данных"},
                 {kLinkFunctions, "коммутация и ретрансляция кадров"},
                 {kLinkFunctions, "пересылают кадр по адресу звена, не разбирая пакет, поэтому такую ретрансляцию кадров относят к уровню 2"}}},
    {"TForm87", {{kEthernet, "PDU Ethernet на уровне 2 — кадр (frame)"}}},
    {"TForm88", {{kLinkFunctions, "управление потоком данных"},
                 {kLinkFunctions, "обнаружение ошибок"},
                 {kLinkFunctions, "коммутация и ретрансляция кадров"}}},
    {"TForm89", {{kHdlc, "LAP-B (Link Access Procedure, Balanced) — протокол уровня звена данных в технологии X.25"}}},
    {"TForm90", {{kHdlc, "LAP-F (Link Access Procedure for Frame mode) — протокол уровня звена данных в технологии frame relay"}}},
    {"TForm91", {{kLink, "Обеспечивает обмен информацией только между смежными узлами сети"}}},
    {"TForm92", {{kPhys, "Обеспечивает побитную передачу по каналам связи: коаксиальному кабелю, витой паре"}}},
    {"TForm93", {{kPhysServices, "физические соединения"},
                 {kPhysServices, "упорядочивание: биты приходят в том порядке, в котором переданы"},
                 {kPhysServices, "физические SDU — один бит или группа битов"}}},
    {"TForm94", {{kPhysServices, "уведомление об аварийном состоянии: пропал сигнал, оборван кабель"},
                 {kPhysServices, "параметры качества обслуживания"}}},
    {"TForm95", {{kPhysFunctions, "активация и деактивация физического соединения: включение и выключение линии"},
                 {kPhysFunctions, "передача физических SDU"},
                 {kPhysFunctions, "мультиплексирование — несколько потоков в одной среде"}}},
    {"TForm96", {{kPhysClasses, "Классы физического обслуживания разделяются на основе атрибутов: тип передачи: асинхронный"},
                 {kPhysClasses, "режим работы: дуплексный, полудуплексный, симплексный"},
                 {kPhysClasses, "топология: двухточечная или многоточечная"},
                 {kPhysClasses, "битовая скорость передачи: постоянная или переменная"}}},
};
// clang-format on

// A projector shows about 80 words legibly; a denser slide is split.
constexpr int kMaxWordsPerSlide = 80;

// Reads and parses the file anew on each call, so the tests share no state and can run in any
// order or alone. On a failure it records the reason in the running test and still returns, which
// leaves callers to stop on an empty result.
std::vector<Slide> ShowSlides() {
    const std::string path = std::string(KVELT_THEORY_DIR) + "/Trenvik.fodp";
    std::ifstream in(path, std::ios::binary);
    // ADD_FAILURE with a return is used because the fatal ASSERT macros work only in functions
    // returning void. The path in the message shows which folder the build passed in.
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    // Braces keep this from being parsed as a function declaration, which parentheses around the
    // two iterators could allow. The stream is opened in binary mode, so the bytes reach the
    // reader without newline translation.
    const std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::vector<Slide> slides = ReadSlides(xml, error);
    // A parse error is reported together with the path but does not end the test here. The reader
    // gives no slides for broken input, so the callers' own check for an empty list stops them
    // next.
    EXPECT_EQ(error, "") << path;
    return slides;
}

// Fixes the reader's rules on small documents, which the phrases in the table depend on: what
// counts as text, where spaces appear and what is left out. If these rules change, many phrases
// can stop matching although no slide was edited.
TEST(SlideCoverage, PlainTextIsWhatTheViewerSees) {
    // Each oddity in the sample has a purpose: the master page's footer must not show up in a
    // slide, the ">" inside a quoted attribute must not end the tag, the commented-out paragraph
    // must be skipped, and the empty paragraph must add no extra space.
    const std::string doc = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">
<office:master-styles><style:master-page style:name="M"><draw:frame><draw:text-box>
  <text:p>подвал мастер-страницы</text:p></draw:text-box></draw:frame></style:master-page></office:master-styles>
<office:body><office:presentation>
<draw:page draw:name="TCP &amp; UDP" draw:style-name="a>b">
  <draw:frame><draw:text-box><text:p>PDU<text:span text:style-name="TB">-SDU</text:span> уровня N</text:p>
  <text:list><text:list-item><text:p>два<text:s text:c="3"/>пробела<text:line-break/>строка</text:p></text:list-item></text:list>
  <!-- <text:p>скрыто</text:p> --></draw:text-box></draw:frame>
  <draw:rect><text:p>R&amp;D &#8212; &#x41;</text:p><text:p/></draw:rect>
</draw:page>
<draw:page draw:name="Второй"><table:table><table:table-row>
  <table:table-cell><text:p>TCP</text:p></table:table-cell><table:table-cell><text:p>4</text:p></table:table-cell>
</table:table-row></table:table></draw:page>
</office:presentation></office:body></office:document>)";
    std::string error;
    std::vector<Slide> slides = ReadSlides(doc, error);
    EXPECT_EQ(error, "");
    // Fatal on purpose: the checks after it index slides[0] and slides[1], which would be out of
    // bounds if a page were missing.
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].title, "TCP & UDP");
    // Traced through: the span joins its word without a space, giving "PDU-SDU"; three spaces from
    // text:s shrink to one; the line break and the end of a paragraph each become one space; &amp;
    // gives "&", &#8212; gives the dash and &#x41; gives "A".
    EXPECT_EQ(slides[0].text, "PDU-SDU уровня N два пробела строка R&D — A");
    EXPECT_EQ(slides[1].title, "Второй");
    // Table cells are separated by one space and read along the row, so the cells "TCP" and "4"
    // become "TCP 4". Phrases taken from tables have to be written in this form.
    EXPECT_EQ(slides[1].text, "TCP 4");

    // The prefixes are the document's own, not fixed names.
    slides = ReadSlides(R"(<d xmlns:g="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
        xmlns:t="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><g:page g:name="Один"><t:p>слово</t:p>
        <text:p>чужое</text:p></g:page></d>)",
                        error);
    // ReadSlides succeeded here although g and t replace draw and text, since elements are
    // recognised by the namespace address bound to the prefix.
    EXPECT_EQ(error, "");
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_EQ(slides[0].title, "Один");
    // The paragraph with the prefix text is left out because this document never binds that
    // prefix, even though it is the customary one.
    EXPECT_EQ(slides[0].text, "слово");

    // Four kinds of damage: elements that are never closed, the entity &nbsp; that plain XML does
    // not define, an attribute value without its closing quote, and a closing tag that does not
    // match the open one.
    for (const char* broken : {"<d><draw:page draw:name=\"x\"><text:p>без конца",
                               "<d><draw:page><text:p>a &nbsp; b</text:p></draw:page></d>",
                               "<d><draw:page draw:name=\"x></draw:page></d>", "<d></draw:page></d>"}) {
        // Without this, the message from the previous broken document would still be in the string
        // and could satisfy the check for the current one.
        error.clear();
        EXPECT_TRUE(ReadSlides(broken, error).empty()) << broken;
        // An empty result alone could also mean a sound document without slides, so the reader
        // must leave a message too. That message is what ShowSlides relies on to tell the two
        // apart.
        EXPECT_NE(error, "") << "not reported: " << broken;
    }
}

// Guards what the lookup by title needs, a name on every slide and no name used twice, and limits
// the amount of text on each slide.
TEST(SlideCoverage, SlidesHaveDistinctTitlesAndFitAProjector) {
    const std::vector<Slide> slides = ShowSlides();
    // With no slides the loop below would check nothing, so the test ends here.
    ASSERT_FALSE(slides.empty());
    std::set<std::string> titles;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        const Slide& s = slides[i];
        // Adds the slide's place, counted from 1, and its title to any failure in this pass. The
        // number is needed for slides without a name, which could not be found otherwise.
        SCOPED_TRACE("slide " + std::to_string(i + 1) + " «" + s.title + "»");
        EXPECT_FALSE(s.title.empty()) << "a slide without a name cannot be looked up";
        // insert reports false in second when the title is already in the set, so the failure
        // lands on the later slide. Two unnamed slides fail here as well, since the empty title
        // counts like any other.
        EXPECT_TRUE(titles.insert(s.title).second) << "a second slide has this name";
        // The limit is inclusive: a slide of 80 words passes and one of 81 fails. The words are
        // counted in the flattened text, so figures and tables count along with paragraphs.
        EXPECT_LE(Words(s.text), kMaxWordsPerSlide) << "split the slide";
    }
}

// Checks in one direction only, from the table to the slides: text on a slide that no row quotes
// is not reported. Failures do not stop the loops, so one run lists every phrase that needs
// attention.
TEST(SlideCoverage, EachPhraseStandsOnItsSlide) {
    std::map<std::string, std::string> texts;
    // emplace keeps the first slide when a title repeats, so phrases that stand only on a later
    // slide of the same name are reported as missing. The test of distinct titles names the real
    // cause in that case.
    for (const Slide& s : ShowSlides()) texts.emplace(s.title, s.text);
    // Stops after an unreadable or broken file; otherwise every fact of every row would add its
    // own "no slide" failure and bury the first message.
    ASSERT_FALSE(texts.empty());
    for (const Coverage& c : kCoverage) {
        SCOPED_TRACE(c.window);
        // A row without facts would otherwise pass unnoticed, because the inner loop would have
        // nothing to check.
        EXPECT_FALSE(c.facts.empty());
        for (const Fact& f : c.facts) {
            const auto it = texts.find(f.slide);
            // The continue is needed as well as the failure: the last check reads it->second,
            // which is not valid for the end iterator.
            if (it == texts.end()) {
                ADD_FAILURE() << "no slide «" << f.slide << "»";
                continue;
            }
            // Only the ordinary space counts. "SNMP" alone would fail here, while "Близки по
            // функциональности: SNMP и CMIP" passes.
            EXPECT_NE(std::string_view(f.phrase).find(' '), std::string_view::npos)
                << "a phrase stating the fact, not a keyword: " << f.phrase;
            // A plain substring search: the phrase may begin or end in the middle of a sentence,
            // but a changed dash, letter case or space inside it is a mismatch.
            EXPECT_NE(it->second.find(f.phrase), std::string::npos)
                << "slide «" << f.slide << "» does not state: " << f.phrase;
        }
    }
}

// Compares the table and the pool both ways, so that neither can gain or lose a window alone. It
// needs no slides and still gives a result when the slide show cannot be read.
TEST(SlideCoverage, EveryPoolWindowHasOneRow) {
    std::map<std::string, int> rows;
    // A new key starts at 0, so the first row of a window makes 1 and passes; a second row makes 2
    // and fails at that row. The filled map then serves the lookup below.
    for (const Coverage& c : kCoverage) EXPECT_EQ(++rows[c.window], 1) << c.window << " has a second row";
    std::set<std::string> pool;
    // The pool comes in three parts; the loop goes over their addresses, so the row lists are not
    // copied.
    for (const auto* third : {&PoolFirstThird(), &PoolSecondThird(), &PoolLastThird()})
        for (const PoolRow& r : *third) {
            // A set, so a window listed twice in the pool counts once, and the size check below
            // then comes out short.
            pool.insert(r.window);
            EXPECT_TRUE(rows.contains(r.window)) << r.window << " has no row";
        }
    // The windows run from TForm2 to TForm96, which makes 96 - 2 + 1 = 95. The exact number
    // catches a question dropped from both the pool and this table, which the two membership
    // checks would not notice. Change it when the quiz gains or loses a question.
    EXPECT_EQ(pool.size(), 95u);
    // The reverse direction, which finds rows left behind after their question was removed or
    // renamed. It has to wait until all three parts are in the set, or rows of later parts would
    // be reported wrongly.
    for (const Coverage& c : kCoverage)
        EXPECT_TRUE(pool.contains(c.window)) << c.window << " is not in the pool";
}

}  // namespace
}  // namespace quiz
