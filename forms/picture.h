#pragma once

#include <memory>
#include <string>
#include <string_view>

class QPixmap;

namespace forms {

// A decoded JPEG. Pictures loaded by name are decoded once and shared.
class Picture {
public:
    ~Picture();
    int Width() const;
    int Height() const;
    const QPixmap& Pixmap() const { return *pixmap_; }

    // Decodes JPEG bytes; throws std::runtime_error on data that is not a JPEG.
    static std::shared_ptr<const Picture> Decode(std::string_view jpeg);
    // A JPEG embedded in the program (":/room/file.jpg"), decoded on first use.
    static std::shared_ptr<const Picture> Embedded(const std::string& resource);

private:
    explicit Picture(std::unique_ptr<QPixmap> pixmap);
    std::unique_ptr<QPixmap> pixmap_;
};

}  // namespace forms
