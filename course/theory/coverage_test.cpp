// Coverage of the question banks by the theory pages: every question window names the page of
// its own section that answers it and the phrase on that page which states the fact the
// accepted answer rests on. The pages are read from the source folder (KVELT_PAGES) and
// reduced to the plain text a reader sees.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "course/tests/bank.h"

#ifndef KVELT_PAGES
#error "KVELT_PAGES must name the folder of the theory pages"
#endif

namespace course {
namespace {

struct Coverage {
    const char* window;  // question window, e.g. "TVopros1_3"
    const char* page;    // theory page that answers it
    const char* phrase;  // the fact as the page's plain text states it
};

// clang-format off
const Coverage kCoverage[] = {
    // Section 1: protocol stacks
    {"TVopros1_1",  "1-1.html", "функции протоколов нижних уровней (физического, звена данных, отчасти сетевого) реализуются преимущественно аппаратно"},
    {"TVopros1_2",  "1-1.html", "Формализованные правила взаимодействия одноимённых уровней в разных открытых системах"},
    {"TVopros1_3",  "1-1.html", "это иерархически организованная совокупность протоколов"},
    {"TVopros1_4",  "1-2.html", "Пользовательская информация на уровне ядра сети не анализируется"},
    {"TVopros1_5",  "1-1.html", "В одной сети могут использоваться разные протоколы поверх базовых протоколов данного стека."},
    {"TVopros1_6",  "1-2.html", "составляют три нижних уровня: физический, звена данных (канальный) и сетевой"},
    {"TVopros1_7",  "1-3.html", "соответствует модели OSI лишь условно"},
    {"TVopros1_8",  "1-3.html", "TCP/IP — стек протоколов, наиболее часто использующийся в сети Internet"},
    {"TVopros1_9",  "1-3.html", "Если расположить протоколы FTP, TCP и IP сверху вниз, получится фрагмент стека TCP/IP"},
    {"TVopros1_10", "1-3.html", "Стек TCP/IP принято разделять на 4 уровня"},
    // Section 2: physical layer
    {"TVopros2_1",  "2-1.html", "Коммутация сообщений к функциям физического уровня не относится"},
    {"TVopros2_2",  "2-4.html", "WDM (Wavelength Division Multiplexing) — уплотнение по длине волны"},
    {"TVopros2_3",  "2-3.html", "Физический уровень ATM делится на два функциональных подуровня: подуровень преобразования (конвергенции) передачи TC и подуровень согласования с физической средой PMD"},
    {"TVopros2_4",  "2-4.html", "Используется только одно окно прозрачности — 1550 нм"},
    {"TVopros2_5",  "2-4.html", "Аппаратура DWDM применяется для построения магистральных транспортных сетей"},
    {"TVopros2_6",  "2-2.html", "Сложность выделения цифровых потоков."},
    {"TVopros2_7",  "2-2.html", "Базовая скорость SDH в рекомендациях ITU-T — 155,52 Мбит/с"},
    {"TVopros2_8",  "2-4.html", "Технологии WDM разделяют по шагу частотного плана (интервалу между соседними каналами) и по числу каналов"},
    {"TVopros2_9",  "2-2.html", "Основная топологическая схема SDH — кольцо"},
    {"TVopros2_10", "2-2.html", "поток STM-16 передаётся со скоростью 2 488,32 Мбит/с, т. е. около 2,5 Гбит/с"},
    // Section 3: data link layer
    {"TVopros3_1",  "3-2.html", "Не все функции уровня звена данных согласно модели ВОС реализуются в ATM."},
    {"TVopros3_2",  "3-2.html", "ATM базируется на технологиях Frame Relay и ISDN"},
    {"TVopros3_3",  "3-2.html", "Основные понятия ATM — виртуальный канал (VC, Virtual Channel) и виртуальный путь (VP, Virtual Path)"},
    {"TVopros3_4",  "3-2.html", "В интерфейсе сеть-сеть (NNI) заголовок содержит поля VPI, VCI, PTI, CLP и HEC"},
    {"TVopros3_5",  "3-4.html", "Поля HEC (контроля ошибок заголовка, как в ячейке ATM) в метке MPLS нет"},
    {"TVopros3_6",  "3-3.html", "уровень звена данных делится на 2 подуровня: нижний подуровень MAC и верхний подуровень LLC"},
    {"TVopros3_7",  "3-1.html", "широковещательную передачу называют broadcast (или broadcasting)"},
    {"TVopros3_8",  "3-4.html", "Длина метки MPLS (записи стека меток) — 32 бита"},
    {"TVopros3_9",  "3-2.html", "Длина заголовка ячейки ATM — 5 байт"},
    {"TVopros3_10", "3-2.html", "Перегрузки ATM контролирует с помощью полей заголовка ячейки — PTI и CLP — и механизмов, которые эти поля обрабатывают"},
    // Section 4: network layer
    {"TVopros4_1",  "4-1.html", "Наиболее широко используемый в данный момент протокол сетевого уровня — IPv4"},
    {"TVopros4_2",  "4-3.html", "Основная причина перехода с IPv4 на IPv6 — недостаточное адресное пространство IPv4."},
    {"TVopros4_3",  "4-2.html", "Поле TTL (Time To Live, время жизни) служит для устранения «заблудившихся» пакетов"},
    {"TVopros4_4",  "4-1.html", "На сетевом уровне работают маршрутизатор и шлюз"},
    {"TVopros4_5",  "4-1.html", "Синхронизация к задачам сетевого уровня не относится"},
    {"TVopros4_6",  "4-1.html", "Блок передаваемых данных на 3 уровне модели OSI называется пакетом"},
    {"TVopros4_7",  "4-2.html", "Длина заголовка пакета IPv4 без параметров — 20 байт"},
    {"TVopros4_8",  "4-3.html", "Длина основного заголовка пакета IPv6 постоянна и равна 40 байтам"},
    {"TVopros4_9",  "4-2.html", "Поэтому каждое из четырёх чисел лежит в пределах от 0 до 255"},
    {"TVopros4_10", "4-3.html", "Длина IP-адреса в 6-й версии — 128 бит"},
    // Final test, in the order it is shown
    {"TVopros1_11", "1-2.html", "Верхние уровни (прикладной, представления, сеансовый) выполняют функции взаимодействия с приложениями"},
    {"TVopros1_12", "1-2.html", "Протоколами сетевого уровня стека OSI в этом курсе называют ES-IS и IS-IS"},
    {"TVopros1_13", "1-2.html", "протоколы основывались на концепциях, не отвечающих требованиям современных сетей"},
    {"TVopros1_14", "1-3.html", "Уровень сетевых интерфейсов соответствует физическому и канальному уровням OSI"},
    {"TVopros1_15", "1-3.html", "К этому же уровню относятся протокол управляющих сообщений ICMP"},
    {"TVopros3_13", "3-2.html", "содержит последние 4 бита поля VCI, затем 3 бита поля PTI"},
    {"TVopros2_12", "2-3.html", "UNI (User-Network Interface) — интерфейс пользователь-сеть"},
    {"TVopros2_13", "2-3.html", "ATM может обеспечивать качество обслуживания (QoS)"},
    {"TVopros2_14", "2-4.html", "В системах HDWDM разнос каналов менее 50 ГГц"},
    {"TVopros2_15", "2-2.html", "TDM (Time Division Multiplexing) — уплотнение по времени"},
    {"TVopros2_16", "2-1.html", "функции физического уровня реализуются во всех устройствах, подключённых к сети"},
    {"TVopros3_11", "3-1.html", "в технологиях L2 существуют оба этих типа"},
    {"TVopros3_12", "3-2.html", "Основные типы виртуальных соединений ATM — PVC и SVC"},
    {"TVopros1_16", "1-3.html", "третьим уровнем стека TCP/IP считается уровень межсетевого взаимодействия"},
    {"TVopros3_14", "3-2.html", "3 бита поля PTI и 1 бит поля CLP"},
};
// clang-format on

struct Bank {
    const char* name;
    const std::vector<BankRow>& (*rows)();
    int section;  // 1 to 4; 0 for the final test, whose page names give the section
};

const Bank kBanks[] = {
    {"Section1", Section1Bank, 1}, {"Section2", Section2Bank, 2}, {"Section3", Section3Bank, 3},
    {"Section4", Section4Bank, 4}, {"Final", FinalBank, 0},
};

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character an entity body ("amp", "#171", "#xAB") stands for; false if unknown.
bool DecodeEntity(std::string_view name, std::string& out) {
    static const std::map<std::string_view, std::uint32_t> named = {
        {"amp", '&'},    {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
        {"nbsp", 0x20},  {"laquo", 0xAB},   {"raquo", 0xBB},   {"mdash", 0x2014}, {"ndash", 0x2013},
        {"times", 0xD7}, {"lambda", 0x3BB}, {"asymp", 0x2248}, {"middot", 0xB7},  {"hellip", 0x2026},
    };
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty()) return false;
        std::size_t used = 0;
        unsigned long c = 0;
        try {
            c = std::stoul(digits, &used, hex ? 16 : 10);
        } catch (...) {
            return false;
        }
        if (used != digits.size() || c == 0 || c > 0x10FFFF) return false;
        AppendUtf8(out, c == 0xA0 ? 0x20 : static_cast<std::uint32_t>(c));
        return true;
    }
    const auto it = named.find(name);
    if (it == named.end()) return false;
    AppendUtf8(out, it->second);
    return true;
}

// Tags that run inside a line of text; every other tag separates words, as a browser shows it.
bool InlineTag(std::string_view tag) {
    std::string name;
    for (char c : tag.substr(tag.starts_with("/") ? 1 : 0)) {
        if (c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\n' || c == '\r') break;
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    static const char* const kInline[] = {"a",   "b",    "i",    "u",    "em",    "strong", "sup",
                                          "sub", "span", "font", "code", "small", "big",    "abbr"};
    for (const char* t : kInline)
        if (name == t) return true;
    return false;
}

// The text a reader sees: the head and comments dropped, tags removed (block tags leave a blank),
// entities decoded, runs of white space collapsed to one blank, no blank at either end.
std::string PlainText(std::string_view html) {
    std::string text;
    std::size_t i = 0;
    const auto lower = [](std::string_view s) {
        std::string r(s);
        for (char& c : r)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return r;
    };
    const std::string low = lower(html);
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.substr(i, 4) == "<!--") {
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            if (low.compare(i, 5, "<head") == 0 &&
                (i + 5 >= low.size() || low[i + 5] == '>' || low[i + 5] == ' ')) {
                const std::size_t end = low.find("</head>", i);
                i = end == std::string::npos ? html.size() : end + 7;
                text += ' ';
                continue;
            }
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) break;
            if (!InlineTag(html.substr(i + 1, end - i - 1))) text += ' ';
            i = end + 1;
            continue;
        }
        if (c == '&') {
            const std::size_t semi = html.find(';', i);
            if (semi != std::string_view::npos && semi - i <= 10 &&
                DecodeEntity(html.substr(i + 1, semi - i - 1), text)) {
                i = semi + 1;
                continue;
            }
        }
        text += c;
        ++i;
    }
    std::string collapsed;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
        if (!blank)
            collapsed += ch;
        else if (!collapsed.empty() && collapsed.back() != ' ')
            collapsed += ' ';
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
}

// Plain text of a page of the source folder; empty with a failure when it cannot be read.
std::string PageText(const std::string& page) {
    std::ifstream in(std::string(KVELT_PAGES) + "/" + page, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << page << " in " << KVELT_PAGES;
        return {};
    }
    std::ostringstream html;
    html << in.rdbuf();
    return PlainText(html.str());
}

// Section digit s of "TVopros<s>_<n>", or 0.
int SectionOfWindow(std::string_view window) {
    constexpr std::string_view prefix = "TVopros";
    if (!window.starts_with(prefix) || window.size() < prefix.size() + 3 || window[prefix.size() + 1] != '_')
        return 0;
    const char s = window[prefix.size()];
    return s >= '1' && s <= '4' ? s - '0' : 0;
}

// Section s of a page file "s-n.html", or 0.
int SectionOfPage(std::string_view page) {
    if (page.size() < 3 || page[1] != '-' || page[0] < '1' || page[0] > '4') return 0;
    return page[0] - '0';
}

TEST(TheoryCoverage, PlainTextIsWhatTheReaderSees) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<p>называется <b>пакетом</b>.</p>", "называется пакетом."},
        {"<tr><td>STM-16</td><td>2,5 Гбит/с</td></tr>", "STM-16 2,5 Гбит/с"},
        {"<li>один;</li>\n<li>два</li>", "один; два"},
        {"<A HREF=\"x.html\">ATM</A>-сеть", "ATM-сеть"},
        {"&laquo;петля&raquo; &amp; &#171;x&#xBB;&nbsp;&mdash;", "«петля» & «x» —"},
        {"&unknown; R&amp;D", "&unknown; R&D"},
        {"<head><title>Заголовок окна</title></head><body>  текст\n\t страницы </body>", "текст страницы"},
        {"до<!-- <b>скрыто</b> -->после<br>строка", "допосле строка"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainText(c.html), c.text) << c.html;
}

TEST(TheoryCoverage, EachPhraseStandsOnItsPage) {
    std::map<std::string, std::string> texts;
    for (const Coverage& c : kCoverage) {
        SCOPED_TRACE(c.window);
        EXPECT_NE(std::string_view(c.phrase).find(' '), std::string_view::npos)
            << "a phrase stating the fact, not a keyword: " << c.phrase;
        auto it = texts.find(c.page);
        if (it == texts.end()) it = texts.emplace(c.page, PageText(c.page)).first;
        EXPECT_NE(it->second.find(c.phrase), std::string::npos) << c.page << " does not state: " << c.phrase;
    }
}

TEST(TheoryCoverage, EveryQuestionWindowHasOneRowOnAPageOfItsSection) {
    std::map<std::string, const Coverage*> rows;
    for (const Coverage& c : kCoverage)
        EXPECT_TRUE(rows.emplace(c.window, &c).second) << c.window << " has a second row";
    std::set<std::string> asked;
    for (const Bank& b : kBanks) {
        SCOPED_TRACE(b.name);
        for (const BankRow& r : b.rows()) {
            asked.insert(r.page);
            const auto it = rows.find(r.page);
            if (it == rows.end()) {
                ADD_FAILURE() << r.page << " has no row";
                continue;
            }
            const int section = b.section ? b.section : SectionOfWindow(r.page);
            EXPECT_NE(section, 0) << r.page;
            EXPECT_EQ(SectionOfPage(it->second->page), section)
                << r.page << " is answered by " << it->second->page << ", a page of another section";
        }
    }
    for (const Coverage& c : kCoverage) EXPECT_TRUE(asked.contains(c.window)) << c.window << " is in no bank";
}

}  // namespace
}  // namespace course
