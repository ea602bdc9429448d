#pragma once

#include <QTextBrowser>
#include <cstddef>

namespace forms::detail {

// A view of one HTML page of our own. Its figures come decoded from a cache that all views
// share, made at twice their size for a scaled screen where such a file lies beside them.
class PageBrowser : public QTextBrowser {
public:
    explicit PageBrowser(QWidget* parent);
    // Reads the page from a readable file and lays it out whole, at the view's width.
    void Load(const QString& path);
    // Shows `html` in place of a page.
    void Message(const QString& html);
    QVariant loadResource(int type, const QUrl& name) override;
};

// Lets go of the decoded figures that no page shows any more (a closed section's): every
// figure the course has would otherwise stay decoded to the end.
void DropUnheldFigures();
// How many figures are decoded now.
std::size_t DecodedFigures();

}  // namespace forms::detail
