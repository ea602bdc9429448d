#include "records/cp1251.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace records {
namespace {

// One conversion descriptor per direction and thread: opening one costs more than a name.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; at a sequence with no equivalent calls `stuck`, which may skip
    // `skip` bytes and append a replacement, or give false to fail the whole conversion.
    template <class Stuck>
    bool Run(const std::string& in, std::string& out, Stuck stuck) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        char buffer[256];
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t n = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (n != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ, or EINVAL for a sequence cut at the end.
            if (!stuck(out)) return false;
            ++src;
            --left;
        }
        return true;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::optional<std::string> ToCp1251(const std::string& utf8) {
    thread_local Converter converter("CP1251", "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    if (!converter.Run(utf8, out, [](std::string&) { return false; })) return std::nullopt;
    return out;
}

std::string FromCp1251(const std::string& bytes) {
    thread_local Converter converter("UTF-8", "CP1251");
    std::string out;
    out.reserve(bytes.size() * 2);
    converter.Run(bytes, out, [](std::string& o) {
        o += "\xEF\xBF\xBD";
        return true;
    });
    return out;
}

}  // namespace records
