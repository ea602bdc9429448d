#pragma once

#include <QTextBrowser>
#include <cstddef>

namespace forms::detail {

// A view of one HTML page of our own. Its figures are sized from the page (the width and
// height of their tags) and decoded only when painted, into a small cache that all views
// share; on a scaled screen from the file at twice their size where it lies beside them.
class PageBrowser : public QTextBrowser {
public:
    explicit PageBrowser(QWidget* parent);
    // Reads the page from a readable file and lays it out whole, at the view's width.
    void Load(const QString& path);
    // Shows `html` in place of a page.
    void Message(const QString& html);
    QVariant loadResource(int type, const QUrl& name) override;
    // True when `where`, a part of the page, lies in the view as it is scrolled now.
    bool Shows(const QRectF& where) const;
};

// Lets go of every decoded figure (a hidden window's view shows none); a view still shown
// decodes what it draws again at its next paint.
void DropFigures();
// How many figures are decoded now.
std::size_t DecodedFigures();

}  // namespace forms::detail
