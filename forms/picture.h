#pragma once

#include <memory>
#include <string>
#include <string_view>

class QPixmap;

namespace forms {

// A picture's pixels made at build time from its JPEG (kvelt_prepared_picture in
// forms/CMakeLists.txt) as the screen's pixmaps hold them: B, G, R, 0xff bytes, row after row,
// in the program's read-only data.
struct PreparedPixels {
    int width;
    int height;
    const unsigned char* bgrx;
};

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
    // The same picture drawn from the pixels made from it at build time: nothing to decode and
    // nothing copied. On a scaled screen its variant at twice the size is decoded instead.
    static std::shared_ptr<const Picture> Embedded(const std::string& resource, const PreparedPixels& pixels);

private:
    explicit Picture(std::unique_ptr<QPixmap> pixmap);
    std::unique_ptr<QPixmap> pixmap_;
};

}  // namespace forms
