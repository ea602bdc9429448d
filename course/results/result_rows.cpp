/*
 * Stores the result rows in a compact form and turns them back into full ones on demand. Add packs
 * a record: names go into one long string, while groups, logins and places are kept once each and
 * referred to by number. Show and Row rebuild the texts from those numbers, and Order returns row
 * numbers in sorted order without moving the rows. Flag compares the accounts behind equal names
 * across the rows and the journal and leaves a mark in the rows that Show reads, so it has to run
 * after the last Add and before rows are shown.
 */
#include <algorithm>
#include <numeric>

#include "course/results/collation.h"
#include "course/results/reader.h"
#include "records/cp1251.h"

namespace course {
namespace {

// Checks nothing: the range must lie inside the text and hold digits only, which the codec has
// ensured for times and dates.
std::uint32_t Digits(const std::string& text, std::size_t from, std::size_t count) {
    std::uint32_t n = 0;
    for (std::size_t i = from; i < from + count; ++i) n = n * 10 + static_cast<std::uint32_t>(text[i] - '0');
    return n;
}

// H:mm:ss, as the codec took it (hours 0 to 23, no leading zero), in seconds and back.
std::uint32_t Seconds(const std::string& time) {
    // The last six characters are ":mm:ss", so what precedes them is the hours, one digit or two.
    // "0:07:35" gives h = 1 and 455 seconds, "10:00:05" gives h = 2 and 36005.
    const std::size_t h = time.size() - 6;
    return Digits(time, 0, h) * 3600 + Digits(time, h + 1, 2) * 60 + Digits(time, h + 4, 2);
}
// Two digits of `n` at `at`.
void Two(std::uint32_t n, char* at) {
    // Only the last two digits of `n` are written and higher ones are dropped. DateText relies on
    // this for the end of the year.
    at[0] = static_cast<char>('0' + n / 10 % 10);
    at[1] = static_cast<char>('0' + n % 10);
}

// The inverse of Seconds: 36005 becomes "10:00:05" and 455 becomes "0:07:35". The buffer holds
// exactly the longer form, with two digits for the hours, and no terminating zero, hence the
// length given to assign.
void TimeText(std::uint32_t seconds, std::string& into) {
    char text[8];
    const std::uint32_t hours = seconds / 3600;
    const std::size_t h = hours >= 10 ? 2 : 1;
    if (h == 2)
        Two(hours, text);
    else
        text[0] = static_cast<char>('0' + hours);
    text[h] = ':';
    Two(seconds / 60 % 60, text + h + 1);
    text[h + 3] = ':';
    Two(seconds % 60, text + h + 4);
    into.assign(text, h + 6);
}

// dd.MM.yyyy as yyyymmdd and back.
std::uint32_t Day(const std::string& date) {
    // Year first makes the number grow with the date: 21.12.2026 becomes 20261221.
    return Digits(date, 6, 4) * 10000 + Digits(date, 3, 2) * 100 + Digits(date, 0, 2);
}
void DateText(std::uint32_t day, std::string& into) {
    char text[10];
    Two(day % 100, text);
    text[2] = '.';
    Two(day / 100 % 100, text + 3);
    text[5] = '.';
    // The year goes out in two halves: 20261221 / 1000000 is 20, and 20261221 / 10000 is 2026, of
    // which Two keeps 26.
    Two(day / 1000000, text + 6);
    Two(day / 10000, text + 8);
    into.assign(text, 10);
}

// Returns the number of `text` in `texts`, adding it on first sight. The number is the size before
// the push, so it is the index of the new entry; the map and the vector must grow together for
// that to stay true.
std::uint32_t Intern(std::unordered_map<std::string, std::uint32_t>& ids, std::vector<std::string>& texts,
                     const std::string& text) {
    const auto [at, added] = ids.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
    if (added) texts.push_back(text);
    return at->second;
}

// What looks wrong about where a row lies; see Origin.
void AddOriginFlags(const std::string& owner, const std::string& folder, const std::string& folderOwner,
                    std::vector<std::string>& flags) {
    // Both checks need a folder name, so a row with an empty one gets no flag here. They are
    // independent: a file of another account in a folder named after its owner raises only the
    // first, and a row can raise both.
    if (!folder.empty() && owner != folderOwner)
        flags.push_back("файл принадлежит «" + owner + "», а папка — «" + folderOwner + "»");
    if (!folder.empty() && folder != folderOwner)
        flags.push_back("папка «" + folder + "» принадлежит «" + folderOwner + "»");
}

}  // namespace

// Owners of files, and of folders, share one table, so a login has the same number in either role.
std::uint32_t ResultRows::Login(const std::string& login) {
    return Intern(loginIds_, logins_, login);
}

// Expects values that have passed the reader's checks: times and dates in the codec's formats, and
// a file name that ends in the three letters of its extension.
void ResultRows::Add(const records::ResultRecord& record, const std::string& surname,
                     const std::string& group, std::string_view fileName, std::string_view folderPath,
                     const std::string& owner, std::string_view folder, const std::string& folderOwner) {
    Compact row;
    // The offset is taken before the append below, while the end of the text is still the start of
    // this row's name.
    row.text = static_cast<std::uint32_t>(text_.size());
    // The length of the surname is kept because the hyphen cannot mark the split: both a surname
    // and a group such as ИКТ-21 may hold one themselves. Lengths are in bytes, not letters.
    row.surname = static_cast<std::uint16_t>(surname.size());
    row.length = static_cast<std::uint16_t>(surname.size() + 1 + group.size());
    text_.append(surname).append(1, '-').append(group);
    row.group = Intern(groupIds_, groups_, group);
    row.owner = Login(owner);
    // Files come folder by folder: most are in the folder of the row before.
    const auto same = [&](const Place& p) {
        // Compares against the stored strings directly, so a run of files from one folder builds
        // no key and does no lookup in the map.
        return p.path == folderPath && p.folder == folder && logins_[p.folderOwner] == folderOwner;
    };
    if (!rows_.empty() && same(places_[rows_.back().place])) {
        row.place = rows_.back().place;
    } else {
        std::string place(folderPath);
        // A zero byte cannot occur in a path or a file name, so it separates the parts without
        // doubt: "a" with "bc" and "ab" with "c" give different keys.
        place.append(1, '\0').append(folder).append(1, '\0').append(folderOwner);
        const auto [at, added] =
            placeIds_.try_emplace(std::move(place), static_cast<std::uint32_t>(places_.size()));
        // The key's number was the size of places_ before this push, so it is the index of the
        // place added here.
        if (added) places_.push_back({std::string(folderPath), std::string(folder), Login(folderOwner)});
        row.place = at->second;
    }
    for (std::size_t t = 0; t < 5; ++t) {
        row.seconds[t] = Seconds(record.times[t]);
        row.scores[t] = static_cast<std::uint8_t>(record.scores[t]);
    }
    row.date = Day(record.date);
    // Remembers which letters of the extension are capitals, one bit for each, so that Show can
    // give the path as it is on disk: "txt" is 0, "Txt" is 1, "TXT" is 7. The letters themselves
    // are not kept.
    for (std::size_t k = 0; k < 3; ++k) {
        const char c = fileName[fileName.size() - 3 + k];
        if (c >= 'A' && c <= 'Z') row.capitals = static_cast<std::uint8_t>(row.capitals | (1u << k));
    }
    rows_.push_back(row);
}

// Builds the flags anew at each call. `twice` is an index into twice_ plus one, so that zero can
// mean that the name has a single account.
void ResultRows::Flags(const Compact& row, std::vector<std::string>& flags) const {
    flags.clear();
    if (row.twice != 0) flags.push_back(twice_[row.twice - 1]);
    const Place& place = places_[row.place];
    AddOriginFlags(logins_[row.owner], place.folder, logins_[place.folderOwner], flags);
}

// Fills a row the caller owns, so that one ShownRow can serve for many rows and its strings keep
// their memory. Every member written here is replaced, so nothing of the row before remains.
void ResultRows::Show(std::size_t i, ShownRow& shown) const {
    const Compact& row = rows_[i];
    const std::string_view name = Name(row);
    shown.surname.assign(name.substr(0, row.surname));
    // The one added steps over the hyphen that Add put between surname and group.
    shown.group.assign(name.substr(row.surname + 1u));
    shown.owner = logins_[row.owner];
    shown.path = places_[row.place].path;
    // No separator is added, so the stored folder path has to end with its own.
    shown.path.append(name).append(".");
    for (std::size_t k = 0; k < 3; ++k) shown.path += ((row.capitals >> k) & 1u) != 0 ? "TXT"[k] : "txt"[k];
    for (std::size_t t = 0; t < 5; ++t) {
        shown.scores[t] = row.scores[t];
        TimeText(row.seconds[t], shown.times[t]);
    }
    DateText(row.date, shown.date);
    Flags(row, shown.flags);
}

// Goes through Show so that both forms of a row agree, then moves the texts over and adds what
// ShownRow lacks, the folder and its owner. The names are turned back into Windows-1251, the form
// a record holds.
ReadRow ResultRows::Row(std::size_t i) const {
    const Compact& c = rows_[i];
    ShownRow shown;
    Show(i, shown);
    ReadRow row;
    row.owner = shown.owner;
    row.folder = places_[c.place].folder;
    row.folderOwner = logins_[places_[c.place].folderOwner];
    row.flags = std::move(shown.flags);
    row.path = std::move(shown.path);
    // The reader took only names that Windows-1251 holds.
    row.record.surname = records::ToCp1251(shown.surname).value_or("");
    row.record.group = records::ToCp1251(shown.group).value_or("");
    row.record.scores = shown.scores;
    row.record.times = std::move(shown.times);
    row.record.date = std::move(shown.date);
    return row;
}

// Gives row indexes sorted by group, then surname, then order of reading. An empty `group` keeps
// every row.
std::vector<std::uint32_t> ResultRows::Order(const std::string& group) const {
    // The filter is settled once for each distinct group instead of for each row. It is a table
    // and not a single number because SameName may accept more than one spelling.
    std::vector<bool> keep(groups_.size(), true);
    if (!group.empty())
        for (std::size_t g = 0; g < groups_.size(); ++g) keep[g] = SameName(groups_[g], group);
    // The few groups in order once; then a collation key per surname, compared as bytes.
    std::vector<std::uint32_t> byGroup(groups_.size());
    std::iota(byGroup.begin(), byGroup.end(), 0u);
    std::sort(byGroup.begin(), byGroup.end(),
              [this](std::uint32_t a, std::uint32_t b) { return RussianLess(groups_[a], groups_[b]); });
    // Turns the sorted list round: if byGroup is {2, 0, 1}, group 2 has rank 0, group 0 rank 1 and
    // group 1 rank 2. Rows can then be compared by group with two lookups.
    std::vector<std::uint32_t> rank(groups_.size());
    for (std::size_t r = 0; r < byGroup.size(); ++r) rank[byGroup[r]] = static_cast<std::uint32_t>(r);

    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (keep[rows_[i].group]) kept.push_back(static_cast<std::uint32_t>(i));
    std::string keys;
    // The keys lie end to end in one string, key k from keyAt[k] to keyAt[k + 1]; the extra entry
    // closes the last one.
    std::vector<std::uint32_t> keyAt(kept.size() + 1, 0);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        AppendRussianKey(Name(rows_[kept[k]]).substr(0, rows_[kept[k]].surname), keys);
        keyAt[k + 1] = static_cast<std::uint32_t>(keys.size());
    }
    // Holds positions in `kept`, not row indexes, because the keys are numbered that way. The loop
    // after the sort translates them.
    std::vector<std::uint32_t> order(kept.size());
    std::iota(order.begin(), order.end(), 0u);
    // Taken only once all keys are appended: growing the string could move its memory and leave
    // the view dangling.
    const std::string_view all(keys);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Compact& x = rows_[kept[a]];
        const Compact& y = rows_[kept[b]];
        // Two different groups have different ranks even if the collation holds them equal, so
        // their rows do not mix.
        if (x.group != y.group) return rank[x.group] < rank[y.group];
        const int byKey = all.substr(keyAt[a], keyAt[a + 1] - keyAt[a])
                              .compare(all.substr(keyAt[b], keyAt[b + 1] - keyAt[b]));
        if (byKey != 0) return byKey < 0;
        // Spellings with the same collation key are still told apart by their bytes, which keeps
        // equal surnames together.
        const int bySurname = Name(x).substr(0, x.surname).compare(Name(y).substr(0, y.surname));
        if (bySurname != 0) return bySurname < 0;
        // std::sort does not keep the order of equal elements, so the position decides last.
        // `kept` is ascending, which makes this the order in which the rows were added.
        return a < b;
    });
    for (std::uint32_t& k : order) k = kept[k];
    return order;
}

// Adds to the flags of the journal lines without clearing them, so a second call with the same
// journal would give each flag twice.
void ResultRows::Flag(std::vector<JournalRow>& journal) {
    // Every row and line by its surname and group, then its account: a name written by more
    // than one account is a run with more than one account in it.
    std::vector<std::string> lineKeys;
    lineKeys.reserve(journal.size());
    for (const JournalRow& row : journal) lineKeys.push_back(row.attempt.surname + "-" + row.attempt.group);
    const std::size_t files = rows_.size();
    // Files and journal lines share one range of numbers, files first: with 3 files, id 2 is the
    // last file and id 4 the second journal line. The views point into text_ and lineKeys, neither
    // of which changes while they are in use.
    auto key = [&](std::uint32_t id) -> std::string_view {
        return id < files ? Name(rows_[id]) : std::string_view(lineKeys[id - files]);
    };
    auto owner = [&](std::uint32_t id) -> std::string_view {
        return id < files ? std::string_view(logins_[rows_[id].owner])
                          : std::string_view(journal[id - files].owner);
    };
    std::vector<std::uint32_t> ids(files + journal.size());
    std::iota(ids.begin(), ids.end(), 0u);
    std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int byKey = key(a).compare(key(b));
        return byKey != 0 ? byKey < 0 : owner(a) < owner(b);
    });
    for (std::size_t from = 0; from < ids.size();) {
        std::size_t to = from + 1;
        bool others = false;
        for (; to < ids.size() && key(ids[to]) == key(ids[from]); ++to)
            others = others || owner(ids[to]) != owner(ids[from]);
        if (others) {
            std::string list(owner(ids[from]));
            // The run is sorted by account, so comparing neighbours is enough to name each account
            // once: a, a, b gives "a, b".
            for (std::size_t k = from + 1; k < to; ++k)
                if (owner(ids[k]) != owner(ids[k - 1])) list.append(", ").append(owner(ids[k]));
            twice_.push_back("«" + std::string(key(ids[from])) + "» пишут разные учётные записи: " + list);
            for (std::size_t k = from; k < to; ++k) {
                // The text is stored once for the whole run, and a file's row gets its number. The
                // size after the push is the index plus one, as Flags expects; a journal line gets
                // a copy of the text.
                if (ids[k] < files)
                    rows_[ids[k]].twice = static_cast<std::uint32_t>(twice_.size());
                else
                    journal[ids[k] - files].flags.push_back(twice_.back());
            }
        }
        from = to;
    }
    for (JournalRow& row : journal) {
        AddOriginFlags(row.owner, row.folder, row.folderOwner, row.flags);
        const std::string& login = row.attempt.login;
        // A line without a login claims nothing, so there is nothing to compare.
        if (!login.empty() && login != row.owner)
            row.flags.push_back("в строке логин «" + login + "», а файл принадлежит «" + row.owner + "»");
    }
}

}  // namespace course
