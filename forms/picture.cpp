#include "forms/picture.h"

#include <turbojpeg.h>

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "forms/screen_fit.h"

namespace forms {

Picture::Picture(std::unique_ptr<QPixmap> pixmap) : pixmap_(std::move(pixmap)) {}
Picture::~Picture() = default;
// In designed pixels: a picture drawn at twice its size for a scaled screen keeps its place.
int Picture::Width() const {
    return static_cast<int>(std::lround(pixmap_->deviceIndependentSize().width()));
}
int Picture::Height() const {
    return static_cast<int>(std::lround(pixmap_->deviceIndependentSize().height()));
}

std::shared_ptr<const Picture> Picture::Decode(std::string_view jpeg) {
    tjhandle handle = tjInitDecompress();
    if (handle == nullptr) throw std::runtime_error("JPEG: не удалось запустить декодер");
    struct Closer {
        tjhandle h;
        ~Closer() { tjDestroy(h); }
    } closer{handle};

    auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
    const auto size = static_cast<unsigned long>(jpeg.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (jpeg.empty() ||
        tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace) != 0 ||
        width <= 0 || height <= 0)
        throw std::runtime_error(std::string("JPEG: повреждённый рисунок: ") + tjGetErrorStr2(handle));

    // Decoded straight into the pixel format the screen's pixmaps use (0xffRRGGBB, stored B, G,
    // R, X; the decoder sets X to 0xff), so the pixmap takes the pixels over without a copy.
    // The fast DCT costs less than the accurate one; on the programs' pictures the two
    // decodings lie 45 dB PSNR apart, at most 8 levels of 255: the same to an eye.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) throw std::runtime_error("JPEG: рисунок слишком велик");
    if (tjDecompress2(handle, data, size, image.bits(), width, static_cast<int>(image.bytesPerLine()), height,
                      TJPF_BGRX, TJFLAG_FASTDCT) != 0 &&
        tjGetErrorCode(handle) == TJERR_FATAL)
        throw std::runtime_error(std::string("JPEG: повреждённый рисунок: ") + tjGetErrorStr2(handle));
    return std::shared_ptr<const Picture>(
        new Picture(std::make_unique<QPixmap>(QPixmap::fromImage(std::move(image)))));
}

namespace {

// Many windows show the same picture: one decoded copy serves them all.
std::map<std::string, std::weak_ptr<const Picture>>& Cache() {
    static std::map<std::string, std::weak_ptr<const Picture>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Picture> Picture::Embedded(const std::string& resource, const PreparedPixels& pixels) {
    if (detail::SharpVariant(resource) != resource) return Embedded(resource);
    std::weak_ptr<const Picture>& cached = Cache()[resource];
    if (auto hit = cached.lock()) return hit;
    // Wrapped, not copied: the pixmap of the screen's format takes the image as it is.
    const QImage image(pixels.bgrx, pixels.width, pixels.height, static_cast<qsizetype>(pixels.width) * 4,
                       QImage::Format_RGB32);
    std::shared_ptr<const Picture> picture(new Picture(std::make_unique<QPixmap>(QPixmap::fromImage(image))));
    cached = picture;
    return picture;
}

std::shared_ptr<const Picture> Picture::Embedded(const std::string& resource) {
    std::weak_ptr<const Picture>& cached = Cache()[resource];
    if (auto hit = cached.lock()) return hit;
    // On a scaled screen the picture made at twice the size is drawn, where there is one.
    const std::string variant = detail::SharpVariant(resource);
    QFile file(QString::fromStdString(variant));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Нет встроенного рисунка " + resource);
    const QByteArray bytes = file.readAll();
    auto picture = Decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (variant != resource) picture->pixmap_->setDevicePixelRatio(2.0);
    cached = picture;
    return picture;
}

}  // namespace forms
